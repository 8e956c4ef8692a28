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

# ---- the photo flow under velmora-headless, in each scene that takes photos ----
photos_in() { ls "$1" 2>/dev/null | grep -c '^screenshot[0-9]*\.png$'; }
# Every photo under its real name decodes whole.
all_whole() {  # DIR CASE
  local f
  for f in "$1"/screenshot*.png; do
    [ -e "$f" ] || continue
    convert -regard-warnings "$f" null: 2>/dev/null || fail "$2: $(basename "$f") does not decode whole"
  done
}
# The scripts: the way into the scene (photo_route_SCENE.txt), then photos: the camera, the
# card's share, its cancel. `normal` takes three; `slow` one, a long pause (the folder is changed
# under the game), then two; `burst` forty in a row, for the game to be killed mid-save.
photo() { printf 'tap %s\nwait 1\ntap 296 182\nwait 0.5\ntap 639 856\nwait %s\n' "$camera" "${1:-1.2}"; }
make_scripts() {  # SCENE
  local route=$here/photo_route_$1.txt
  { cat "$route"; photo; photo; photo; echo "shot end"; } >"$work/$1-normal.txt"
  { cat "$route"; photo; printf "wait 3600\nwait 3600\n"; photo; photo; echo "shot end"; } >"$work/$1-slow.txt"
  { cat "$route"; for _ in $(seq 40); do photo 0.3; done; echo "shot end"; } >"$work/$1-burst.txt"
}
play() {  # CASE WRITABLE
  "$headless" --script "$work/$scene-normal.txt" --out "$work/$1" --writable "$2" >"$work/$1.stdout" 2>"$work/$1.stderr"
  local status=$?
  [ $status -eq 0 ] || fail "$1: velmora-headless stopped with status $status: $(tail -n 3 "$work/$1.stderr")"
  [ -f "$work/$1/shots/end.png" ] || fail "$1: the script did not play to its end"
}
# A folder that refuses every save: no photo, one line a save with the reason, nothing shared.
refused() {  # CASE WRITABLE REASON [REASON_AT_START]
  play "$1" "$2"
  local log=$work/$1/events.log fails
  fails=$(grep -c "error: cannot write file \"[^\"]*screenshot[0-9]*\.png\": .*$3" "$log")
  [ "$fails" -eq 3 ] || fail "$1: $fails lines naming \"$3\" for 3 failed saves"
  grep -q "bridge share" "$log" && fail "$1: a photo that was not saved was shared"
  [ "$(photos_in "$2")" -eq 0 ] || fail "$1: photos appeared in a folder that cannot hold them"
  grep -q "cannot write into the writable folder.*(${4:-$3})" "$work/$1.stderr" ||
    fail "$1: stderr does not say the folder cannot be written (${4:-$3})"
  [ $failed -eq 0 ] && echo "ok: $1: $fails saves refused ($3), nothing shared, played to the end"
}

# While the game runs: the folder removed after the first photo (it is made again for the next),
# or replaced by a file (the saves after that fail and the game goes on).
while_running() {  # CASE remove|file
  local dir=$work/$1-folder out=$work/$1
  mkdir -p "$dir"
  "$headless" --script "$work/$scene-slow.txt" --out "$out" --writable "$dir" >"$out.stdout" 2>"$out.stderr" &
  local app=$! n=0
  until grep -q "file screenshot1.png" "$out/events.log.part" 2>/dev/null; do
    sleep 0.02
    n=$((n + 1))
    [ $n -lt 1500 ] && kill -0 $app 2>/dev/null || break
  done
  # The long pause is only a second or so of real time: the game is held still while its folder
  # changes, so that a busy machine cannot let the next save run into the middle of it.
  kill -STOP $app 2>/dev/null
  { [ -e "$dir/screenshot2.png" ] || grep -q "file screenshot2.png" "$out/events.log.part" 2>/dev/null; } &&
    fail "$1: the second photo was saved before the folder could be changed (machine too slow?)"
  rm -rf "$dir"
  [ "$2" = file ] && echo "not a folder" >"$dir"
  kill -CONT $app 2>/dev/null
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

# Killed in the middle of saving, again and again, on one folder: whatever is under a photo's
# name decodes whole, and no photo that was there before changes.
killed_mid_save() {  # CASE
  local dir=$work/$1 mid_save=0 round before app f
  mkdir -p "$dir"
  for round in $(seq 25); do
    before=$(cd "$dir" && md5sum screenshot*.png 2>/dev/null)
    "$headless" --script "$work/$scene-burst.txt" --out "$work/$1-run" --writable "$dir" >/dev/null 2>&1 &
    app=$!
    sleep "0.$((RANDOM % 40 + 5))"
    kill -KILL $app 2>/dev/null
    wait $app 2>/dev/null
    ls "$dir" | grep -q '\.tmp-' && mid_save=$((mid_save + 1))
    rm -f "$dir"/*.tmp-*
    # The photos this round added decode whole; the earlier ones are checked by their sums.
    for f in "$dir"/screenshot*.png; do
      [ -e "$f" ] || continue
      echo "$before" | grep -q " $(basename "$f")\$" && continue
      convert -regard-warnings "$f" null: 2>/dev/null || fail "$1-$round: $(basename "$f") does not decode whole"
    done
    [ -z "$before" ] || (cd "$dir" && echo "$before" | md5sum -c --quiet 2>/dev/null) ||
      fail "$1-$round: a photo saved before the kill changed or went"
  done
  [ $failed -eq 0 ] &&
    echo "ok: $1: killed 25 times: $(photos_in "$dir") photos, all whole; $mid_save kills caught a save half-written under its temporary name"
}

for scene in dressup makeup; do
  case $scene in
    dressup) camera="692 51" ;;
    makeup) camera="80 250" ;;
  esac
  make_scripts $scene
  # A folder that works: three photos, each shared by its path; three more beside them, the
  # first three unchanged.
  play $scene-fine "$work/$scene-photos"
  [ "$(photos_in "$work/$scene-photos")" -eq 3 ] || fail "$scene-fine: $(photos_in "$work/$scene-photos") photos, not 3"
  [ "$(grep -c "bridge share .*|writable/screenshot[123]\.png" "$work/$scene-fine/events.log")" -eq 3 ] ||
    fail "$scene-fine: the three photos were not each shared by their path"
  all_whole "$work/$scene-photos" $scene-fine
  before=$(cd "$work/$scene-photos" && md5sum screenshot*.png)
  play $scene-more "$work/$scene-photos"
  [ "$(photos_in "$work/$scene-photos")" -eq 6 ] || fail "$scene-more: $(photos_in "$work/$scene-photos") photos, not 6"
  (cd "$work/$scene-photos" && echo "$before" | md5sum -c --quiet) || fail "$scene-more: an older photo changed"
  [ $failed -eq 0 ] && echo "ok: $scene: 3 photos shared, then 3 more beside them, the first 3 unchanged"

  small_disk "$work/$scene-full" 16k fill
  refused $scene-full-disk "$work/$scene-full/photos" "No space left on device"
  small_disk "$work/$scene-ro" 16k ro
  refused $scene-read-only "$work/$scene-ro/photos" "Read-only file system"
  touch "$work/$scene-a-file"
  refused $scene-file-for-folder "$work/$scene-a-file" "Not a directory" "a file stands where the folder should be"
  while_running $scene-removed-while-running remove
  while_running $scene-replaced-by-a-file file
  killed_mid_save $scene-killed
done

# ---- nothing written outside the folder, whatever was planted in it ----
# Links at the names the programs write through point at a file outside; the game runs as process
# 1 of a namespace of its own, so the names a process id would pick are known in advance.
outside=$work/outside.txt
echo "not the game's" >"$outside"
untouched() {  # CASE
  [ "$(cat "$outside")" = "not the game's" ] || fail "$1: a file outside the folder was written through a link"
  echo "not the game's" >"$outside"
}
scene=dressup camera="692 51"
planted=$work/planted
mkdir -p "$planted/photos" "$planted/out"
for n in 1 2 3; do ln -s "$outside" "$planted/photos/screenshot$n.png.tmp-1"; done
ln -s "$outside" "$planted/out/events.log.part"
unshare -pf "$headless" --script "$work/$scene-normal.txt" --out "$planted/out" --writable "$planted/photos" \
  >"$planted.stdout" 2>"$planted.stderr" || fail "planted links: velmora-headless stopped with status $?"
untouched "planted links"
[ "$(find "$planted/photos" -maxdepth 1 -name 'screenshot*.png' -type f | wc -l)" -eq 3 ] ||
  fail "planted links: the three photos are not plain files: $(ls -l "$planted/photos")"
[ -f "$planted/out/events.log" ] && [ ! -L "$planted/out/events.log" ] || fail "planted links: no events.log of its own"
mkdir -p "$work/probe"
ln -s "$outside" "$work/probe/velmora-check.part"
ln -s "$outside" "$work/session.txt.part"
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$velmora" --writable "$work/probe" --record "$work/session.txt" \
  >/dev/null 2>"$work/probe.stderr"
untouched "the start-up checks"
[ $failed -eq 0 ] && echo "ok: links planted at the names written through: nothing outside the folder written"

# With no home the window keeps its photos in a folder of this user's own under TMPDIR, private;
# a link there, or a folder someone else made, is refused rather than used.
fallback() {  # CASE EXPECTED
  env -u HOME -u XDG_DATA_HOME -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 TMPDIR="$work/shared-tmp" \
    "$velmora" >/dev/null 2>"$work/$1.stderr"
  grep -q "$2" "$work/$1.stderr" || { fail "$1: the desktop program did not say \"$2\":"; sed 's/^/  /' "$work/$1.stderr"; }
}
own=$work/shared-tmp/velmora-$(id -u)
mkdir -p "$own" && chmod 777 "$own"
fallback fallback-open "^velmora: cannot open a window"
[ "$(stat -c %a "$own")" = 700 ] || fail "fallback: the folder under TMPDIR is $(stat -c %a "$own"), not private"
grep -q "cannot write into" "$work/fallback-open.stderr" && fail "fallback: $(cat "$work/fallback-open.stderr")"
rm -rf "$own" && ln -s "$planted" "$own"
fallback fallback-link "cannot write into the folder $own/ (it is a link); photos will not be saved"
[ $failed -eq 0 ] && echo "ok: with no home, a private folder under TMPDIR, and a link there refused"

# Two games on one folder: every photo each reports is its own file, and each shares its own.
shared=$work/two-games
mkdir -p "$shared"
for g in 1 2 3 4; do "$headless" --script "$work/$scene-burst.txt" --out "$work/game$g" --writable "$shared" >/dev/null 2>&1 & done
wait
reported=$(cat "$work"/game[1-4]/events.log | grep -c " file screenshot")
[ "$reported" -eq 160 ] || fail "four games: $reported photos reported saved, not 160"
[ "$(photos_in "$shared")" -eq "$reported" ] || fail "four games: $reported photos reported, $(photos_in "$shared") files"
dupes=$(cat "$work"/game[1-4]/events.log | grep " bridge share" | sed 's/.*|//' | sort | uniq -d | wc -l)
[ "$dupes" -eq 0 ] || fail "four games: $dupes photos shared by two games"
[ $failed -eq 0 ] && echo "ok: four games on one folder: $reported photos, as many files, each shared once"

# Entries at the next number that are no photo are passed over, never replaced or fatal.
odd=$work/odd-entries
mkdir -p "$odd/screenshot1.png" && mkfifo "$odd/screenshot2.png" && ln -s "$outside" "$odd/screenshot3.png"
play odd-entries "$odd"
[ -d "$odd/screenshot1.png" ] && [ -p "$odd/screenshot2.png" ] && [ -L "$odd/screenshot3.png" ] ||
  fail "odd entries: a folder, FIFO or link at a photo's name was replaced"
untouched "odd entries"
ls "$odd"/screenshot[456].png >/dev/null 2>&1 || fail "odd entries: the photos are not numbers 4 to 6: $(ls "$odd")"
grep -q "error:" "$work/odd-entries/events.log" && fail "odd entries: $(grep error: "$work/odd-entries/events.log")"
[ $failed -eq 0 ] && echo "ok: a folder, FIFO and link at the first numbers passed over"

[ $failed -eq 0 ] && echo ok
exit $failed
