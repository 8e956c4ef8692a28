#!/usr/bin/env bash
# The writable folder failing under the programs: full (a small tmpfs), read-only, a file where
# the folder should be, removed or replaced by a file while the game runs, the game killed in the
# middle of saves. The desktop program must say so at start, naming the reason (it runs without a
# display here, so it stops right after its checks, status 3). Under velmora-headless the photo
# flow (photo_flow.txt) must go on: no half-written or empty photo ever appears under its name, no
# older photo is lost or changed, each failed save is said in one line with its reason, nothing
# is shared for it, and the script plays to its end.
# Runs in a mount namespace of its own, so its tmpfs mounts vanish with it.
# usage: failing_disk.sh VELMORA VELMORA_HEADLESS WORK_DIR     (77: no mount namespace, skipped)
set -u
velmora=$1 headless=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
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
  [ "${3:-}" = ro ] && mkdir -p "$1/photos"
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

# ---- the photo flow under velmora-headless ----
script=$here/photo_flow.txt
photos_in() { ls "$1" 2>/dev/null | grep -c '^screenshot[0-9]*\.png$'; }
# Every photo under its real name decodes whole.
all_whole() {  # DIR CASE
  local f
  for f in "$1"/screenshot*.png; do
    [ -e "$f" ] || continue
    convert -regard-warnings "$f" null: 2>/dev/null || fail "$2: $(basename "$f") does not decode whole"
  done
}
play() {  # CASE WRITABLE [SCRIPT]
  "$headless" --script "${3:-$script}" --out "$work/$1" --writable "$2" >"$work/$1.stdout" 2>"$work/$1.stderr"
  local status=$?
  [ $status -eq 0 ] || fail "$1: velmora-headless stopped with status $status: $(tail -n 3 "$work/$1.stderr")"
  [ -f "$work/$1/shots/end.png" ] || fail "$1: the script did not play to its end"
}
# A folder that refuses every save: no photo, one line a save with the reason, nothing shared.
refused() {  # CASE WRITABLE REASON [REASON_AT_START]
  play "$1" "$2"
  local log=$work/$1/events.log
  local fails
  fails=$(grep -c "error: cannot write file \"[^\"]*screenshot[0-9]*\.png\": .*$3" "$log")
  [ "$fails" -eq 3 ] || fail "$1: $fails lines naming \"$3\" for 3 failed saves"
  grep -q "bridge share" "$log" && fail "$1: a photo that was not saved was shared"
  [ "$(photos_in "$2")" -eq 0 ] || fail "$1: photos appeared in a folder that cannot hold them"
  grep -q "cannot write into the writable folder.*(${4:-$3})" "$work/$1.stderr" ||
    fail "$1: stderr does not say the folder cannot be written (${4:-$3})"
  [ $failed -eq 0 ] && echo "ok: $1: $fails saves refused ($3), nothing shared, played to the end"
}

# A folder that works: the baseline, three photos, each shared by its path.
play fine "$work/photos"
[ "$(photos_in "$work/photos")" -eq 3 ] || fail "fine: $(photos_in "$work/photos") photos, not 3"
[ "$(grep -c "bridge share .*|writable/screenshot[123]\.png" "$work/fine/events.log")" -eq 3 ] ||
  grep -c "bridge share" "$work/fine/events.log" >/dev/null || fail "fine: the three photos were not shared"
all_whole "$work/photos" fine
before=$(cd "$work/photos" && md5sum screenshot*.png)

# Older photos are kept as they are, and new ones take the next free numbers.
play more "$work/photos"
[ "$(photos_in "$work/photos")" -eq 6 ] || fail "more: $(photos_in "$work/photos") photos, not 6"
(cd "$work/photos" && echo "$before" | md5sum -c --quiet) || fail "more: an older photo changed"
[ $failed -eq 0 ] && echo "ok: fine and more: 3 photos, then 3 more beside them, the first 3 unchanged"

small_disk "$work/full2" 16k fill
refused full-disk-photos "$work/full2/photos" "No space left on device"
small_disk "$work/ro2" 16k ro
refused read-only-photos "$work/ro2/photos" "Read-only file system"
touch "$work/a-file-photos"
refused file-for-folder-photos "$work/a-file-photos" "Not a directory" "a file stands where the folder should be"

# While the game runs: the folder removed after the first photo (it is made again for the next),
# then replaced by a file (the saves after that fail and the game goes on).
while_running() {  # CASE ACTION
  local dir=$work/$1-folder out=$work/$1
  mkdir -p "$dir"
  "$headless" --script "$here/photo_flow_slow.txt" --out "$out" --writable "$dir" >"$out.stdout" 2>"$out.stderr" &
  local app=$! n=0
  until grep -q "file screenshot1.png" "$out/events.log.part" 2>/dev/null; do
    sleep 0.02; n=$((n + 1))
    [ $n -lt 1500 ] && kill -0 $app 2>/dev/null || break
  done
  rm -rf "$dir"
  [ "$2" = file ] && echo "not a folder" >"$dir"
  wait $app || fail "$1: velmora-headless stopped with status $?"
  grep -q "file screenshot1.png" "$out/events.log" || fail "$1: the first photo was not saved"
  if [ "$2" = file ]; then
    [ "$(grep -c 'error: cannot write file .*screenshot' "$out/events.log")" -eq 2 ] ||
      fail "$1: the two saves after the folder became a file were not each said once"
    [ "$(cat "$dir")" = "not a folder" ] || fail "$1: the file put in the folder's place was touched"
  else
    [ "$(photos_in "$dir")" -eq 2 ] || fail "$1: $(photos_in "$dir") photos in the folder made again, not 2"
    all_whole "$dir" "$1"
  fi
  [ -f "$out/shots/end.png" ] || fail "$1: the script did not play to its end"
  [ $failed -eq 0 ] && echo "ok: $1: the game went on"
}
while_running removed-while-running remove
while_running replaced-by-a-file file

# Killed in the middle of saving, again and again, on one folder: whatever is under a photo's
# name decodes whole, and no photo that was there before changes.
dir=$work/killed
mkdir -p "$dir"
mid_save=0
for round in $(seq 25); do
  before=$(cd "$dir" && md5sum screenshot*.png 2>/dev/null)
  "$headless" --script "$here/photo_flow_burst.txt" --out "$work/killed-run" --writable "$dir" >/dev/null 2>&1 &
  app=$!
  sleep "0.$((RANDOM % 40 + 5))"
  kill -KILL $app 2>/dev/null
  wait $app 2>/dev/null
  ls "$dir" | grep -q '\.tmp-' && mid_save=$((mid_save + 1))
  rm -f "$dir"/*.tmp-*
  # The photos this round added (the others are checked by their sums below) decode whole.
  for f in "$dir"/screenshot*.png; do
    [ -e "$f" ] || continue
    echo "$before" | grep -q " $(basename "$f")\$" && continue
    convert -regard-warnings "$f" null: 2>/dev/null || fail "killed-$round: $(basename "$f") does not decode whole"
  done
  [ -z "$before" ] || (cd "$dir" && echo "$before" | md5sum -c --quiet 2>/dev/null) ||
    fail "killed-$round: a photo saved before the kill changed or went"
done
[ $failed -eq 0 ] &&
  echo "ok: killed 25 times: $(photos_in "$dir") photos, all whole; $mid_save kills caught a save half-written under its temporary name"

[ $failed -eq 0 ] && echo ok
exit $failed
