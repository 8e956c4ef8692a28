#!/usr/bin/env bash
# velmora-headless as a user runs it: a malformed line stops it before it starts (status 2, the
# file and line named); a good script of the real game writes events.log, shots and the writable
# folder and prints one summary line, the same bytes every time. Usage: headless_program.sh VELMORA_HEADLESS WORKDIR
set -u
bin=$1 work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

printf 'wait 1\n# a comment\ndrag 1 2 3\n' >bad.txt
"$bin" --script bad.txt --out out-bad 2>err.txt && fail "a bad script was played"
status=$?
[ "$status" -eq 2 ] || fail "a malformed line gave status $status, not 2"
grep -q '^velmora-headless: bad.txt:3: expected "drag X1 Y1 X2 Y2 S"' err.txt || fail "message: $(cat err.txt)"
[ ! -e out-bad ] || fail "a bad script must stop before anything is written"

for args in "--script missing.txt" "--bogus" "--dt 0" "--dt 0.00001" "--dt abc" "--dt nan" "--out"; do
  # shellcheck disable=SC2086
  "$bin" $args --out out-usage >/dev/null 2>&1
  status=$?
  [ "$status" -eq 2 ] || fail "'$args' gave status $status, not 2"
done

# An empty --script is no call for the built-in tour.
"$bin" --script "" --out out-usage 2>err.txt
[ "$?" -eq 2 ] && grep -q "^velmora-headless: --script needs a file" err.txt || fail "--script \"\": $(cat err.txt)"
# A folder that is no pack, or that cannot be read, is refused before the game starts.
printf 'wait 0.1\n' >short.txt
mkdir -p no-pack/sub thin-pack locked-pack && echo x >no-pack/notes.txt
printf '# a pack\na.png\tpicture\nb.png\tpicture\nc.mp3\tsound\n' >thin-pack/MANIFEST && echo x >thin-pack/a.png
cp thin-pack/MANIFEST locked-pack/ && chmod 000 locked-pack
for case in "no-pack:holds no MANIFEST" "thin-pack:cannot give 2 of the 3 files its MANIFEST lists" \
  "locked-pack:cannot be read (Permission denied)"; do
  as=()  # root reads any folder: the locked one is tried as nobody
  [ "${case%%:*}" = locked-pack ] && [ "$(id -u)" -eq 0 ] && as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  "${as[@]}" "$bin" --script short.txt --assets "${case%%:*}" --out out-pack 2>err.txt
  status=$?
  [ "$status" -eq 2 ] && [ "$(wc -l <err.txt)" -eq 1 ] && grep -qF "the asset folder ${case%%:*} ${case#*:}" err.txt ||
    fail "asset folder ${case%%:*}: status $status: $(cat err.txt)"
  [ ! -e out-pack ] || fail "asset folder ${case%%:*}: a refused pack must stop before anything is written"
done
chmod 700 locked-pack

# A folder is no script; a script may come through a pipe.
"$bin" --script . --out out-usage 2>err.txt
[ "$?" -eq 2 ] && grep -q "folder" err.txt || fail "a folder as the script: $(cat err.txt)"
"$bin" --script <(printf 'wait 0.1\nshot piped\n') --out piped >/dev/null 2>err.txt || fail "a piped script: $(cat err.txt)"
[ -s piped/shots/piped.png ] || fail "a piped script left no shot"

touch not-a-folder
printf 'wait 0.1\n' >short.txt
"$bin" --script short.txt --out not-a-folder 2>err.txt
status=$?
[ "$status" -eq 1 ] || fail "an output folder that cannot be made gave status $status, not 1"
grep -q "not-a-folder" err.txt || fail "message does not name the folder: $(cat err.txt)"

printf 'shot start\nwait 2\nshot later\n' >good.txt
# A shot that cannot be written fails the run, after it has played.
mkdir -p blocked/shots/start.png/in-the-way
"$bin" --script good.txt --out blocked >/dev/null 2>err.txt
status=$?
[ "$status" -eq 1 ] && grep -q "could not be written" err.txt || fail "a lost shot gave status $status: $(cat err.txt)"
"$bin" --script good.txt --out out >stdout.txt 2>stderr.txt || fail "a good script failed: $(cat stderr.txt)"
[ "$(wc -l <stdout.txt)" -eq 1 ] || fail "expected one summary line: $(cat stdout.txt)"
grep -q "scenes\? visited, 2 shots, .* events; output in $work/out/" stdout.txt || fail "summary: $(cat stdout.txt)"
grep -qx "0.000 scene LoadingScreen" out/events.log || fail "no loading screen at launch: $(head -n3 out/events.log)"
grep -qx "0.000 shot start" out/events.log || fail "no start shot in events.log"
grep -qx "2.000 shot later" out/events.log || fail "no later shot at 2.000 in events.log"
[ -s out/shots/start.png ] && [ -s out/shots/later.png ] || fail "shots missing"
[ -d out/writable ] || fail "no writable folder"
cmp -s out/shots/start.png out/shots/later.png && fail "the loading screen did not move in two seconds"

"$bin" --script good.txt --out again >/dev/null 2>&1 || fail "the second run failed"
for f in events.log shots/start.png shots/later.png; do
  cmp -s "out/$f" "again/$f" || fail "the same script gave a different $f"
done
# Two seconds in the background during the first loading screen hold it up by just that long:
# the title comes at 12.117 s instead of 10.117 s; the music is paused and resumed on the way.
printf 'wait 5\nbackground\nwait 2\nforeground\nwait 6\n' >lifecycle.txt
"$bin" --script lifecycle.txt --out lifecycle >/dev/null 2>&1 || fail "the lifecycle script failed"
grep -qx "12.117 scene HelloWorld" lifecycle/events.log || fail "lifecycle: $(grep -v ' log ' lifecycle/events.log)"
grep -qx "5.000 audio music-pause" lifecycle/events.log && grep -qx "7.000 audio music-resume" lifecycle/events.log ||
  fail "background and foreground did not pause and resume the music: $(cat lifecycle/events.log)"

# Stopped by SIGTERM or SIGINT part way, the run ends at once with 128 + the signal, and every
# shot its events.log lists is there, whole.
for _ in $(seq 400); do printf 'wait 0.05\nshot s%s\n' "$RANDOM$RANDOM"; done | awk '!seen[$0]++' >many.txt
for sig in TERM INT; do
  rm -rf "stopped-$sig"
  "$bin" --script many.txt --out "stopped-$sig" >/dev/null 2>"stopped-$sig.err" &
  app=$! n=0
  until [ "$(cat "stopped-$sig/events.log.part" 2>/dev/null | grep -c ' shot ')" -ge 20 ] || [ $n -ge 1000 ]; do
    sleep 0.01
    n=$((n + 1))
  done
  kill -$sig $app
  wait $app
  status=$?
  [ "$status" -eq $((128 + $(kill -l $sig))) ] || fail "SIG$sig: status $status, not $((128 + $(kill -l $sig))): $(cat "stopped-$sig.err")"
  listed=$(grep -c ' shot ' "stopped-$sig/events.log" 2>/dev/null)
  [ "${listed:-0}" -ge 20 ] && [ "$listed" -lt 400 ] || fail "SIG$sig: events.log lists ${listed:-no} shots"
  for shot in $(awk '$2 == "shot" { print $3 }' "stopped-$sig/events.log" 2>/dev/null); do
    convert -regard-warnings "stopped-$sig/shots/$shot.png" null: 2>/dev/null ||
      fail "SIG$sig: shot $shot is listed in events.log but not written whole"
  done
done
echo ok
