#!/usr/bin/env bash
# The writable folder failing under the programs: full (a small tmpfs), read-only, a file where
# the folder should be. The desktop program must say so at start, naming the reason; it runs
# without a display here, so it stops right after its checks (status 3).
# Runs in a mount namespace of its own, so its tmpfs mounts vanish with it.
# usage: failing_disk.sh VELMORA WORK_DIR     (77: no mount namespace here, skipped)
set -u
velmora=$1 work=$2
if [ "${VELMORA_IN_NAMESPACE:-}" != 1 ]; then
  unshare -rm true 2>/dev/null || { echo "skipped: no user and mount namespace"; exit 77; }
  exec unshare -rm env VELMORA_IN_NAMESPACE=1 bash "$0" "$@"
fi
rm -rf "$work" && mkdir -p "$work"
work=$(cd "$work" && pwd)
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# A tmpfs of `size` at DIR, filled to the last byte when `fill` is given.
small_disk() {  # DIR SIZE [fill|ro]
  mkdir -p "$1" && mount -t tmpfs -o "size=$2" tmpfs "$1" || { echo "skipped: cannot mount a tmpfs"; exit 77; }
  [ "${3:-}" = fill ] && head -c 100M /dev/zero >"$1/filler" 2>/dev/null
  [ "${3:-}" = ro ] && mount -o remount,ro "$1"
  return 0
}

desktop_says() {  # CASE WRITABLE EXPECTED
  local out=$work/$1.stderr
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$velmora" --writable "$2" >/dev/null 2>"$out"
  local status=$?
  [ $status -eq 3 ] || fail "$1: the desktop program stopped with status $status, not 3"
  if grep -q "cannot write into the folder.*($3); photos will not be saved" "$out"; then
    echo "ok: $1: $(grep "cannot write" "$out")"
  else
    fail "$1: the desktop program did not say \"$3\" at start:"; sed 's/^/  /' "$out"
  fi
}

small_disk "$work/full" 16k fill
desktop_says full-disk "$work/full/velmora" "No space left on device"
small_disk "$work/readonly" 16k ro
desktop_says read-only "$work/readonly/velmora" "Read-only file system"
touch "$work/a-file"
desktop_says file-for-folder "$work/a-file" "a file stands where the folder should be"
mkdir -p "$work/fine"
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$velmora" --writable "$work/fine" >/dev/null 2>"$work/fine.stderr"
grep -q "cannot write" "$work/fine.stderr" && fail "a writable folder was reported: $(cat "$work/fine.stderr")"
[ -z "$(ls -A "$work/fine")" ] || fail "the start-up check left files behind: $(ls -A "$work/fine")"

[ $failed -eq 0 ] && echo ok
exit $failed
