#!/usr/bin/env bash
# A session played with the mouse in the window, recorded with --record, replays headless to the
# same result: the title's play button, clicked through the bars' offset, shows the AdMob ad in
# the window (a line on standard output) and again when velmora-headless plays the recording;
# hiding the window and showing it again is recorded and replays as the music's pause and resume.
# Usage: desktop_record_replay.sh VELMORA VELMORA_HEADLESS WORKDIR   (77: no Xvfb or xdotool)
set -u
velmora=$1 headless=$2 work=$3
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAIL: $*"; [ -f "$work/velmora.out" ] && sed 's/^/  velmora: /' "$work/velmora.out"; exit 1; }
# Waits up to $2 tenths of a second for a line matching $1 in velmora's output.
await() {
  for _ in $(seq "$2"); do grep -q "$1" "$work/velmora.out" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}

display=""
for n in $(seq 141 190); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
done
[ -n "$display" ] || fail "no free X display number"
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
app=""
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; kill "$xvfb" 2>/dev/null; wait 2>/dev/null' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
export DISPLAY=":$display" SDL_AUDIODRIVER=dummy
# In a sanitizer build leaks are checked at exit, the window's own included. The system libraries'
# leaks are suppressed by name (lsan.supp). Mesa's GL driver, which SDL loads and unloads again,
# leaks a little at exit from a module LeakSanitizer can no longer name, so these runs draw with
# SDL's software renderer, which loads no GL driver; the game's frame is the same.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp:print_suppressions=0"
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0

"$velmora" --size 1000x600 --writable "$work/writable" --record "$work/session.txt" --renderer software >"$work/velmora.out" 2>&1 &
app=$!
await "^bridge banner 1" 400 || fail "the title screen never showed its banner"
sleep 3  # the play button spins in over two seconds
window=$(xdotool search --name '^Velmora$' | head -n1)
[ -n "$window" ] || fail "no window titled Velmora"
# Design (610, 436) in a 1000 x 600 window: 275 px of bar, then 600/1024 of a pixel per point.
# On a loaded machine the button may still be spinning in: a click that finds nothing there is
# recorded and replayed as it was, and the click is made again.
pressed=""
for _ in 1 2 3 4 5 6; do
  xdotool mousemove --window "$window" 632 345 click 1
  if await "^bridge admob" 20; then pressed=1; break; fi
done
[ -n "$pressed" ] || fail "clicking the play button did not show the AdMob ad"
sleep 0.5
# Hiding the window sends the game to the background; showing it again brings it back.
xdotool windowunmap --sync "$window"
sleep 0.5
xdotool windowmap --sync "$window"
sleep 0.5
kill -TERM "$app"
wait "$app"
status=$?
app=""
[ "$status" -eq 0 ] || fail "velmora quit with status $status"

# The recorded press is in design points, within a pixel's worth of the button's centre.
awk '$1 == "down" && $2 > 607 && $2 < 613 && $3 > 433 && $3 < 439 { found = 1 } END { exit !found }' \
  "$work/session.txt" || fail "recording: $(cat "$work/session.txt")"
grep -qx background "$work/session.txt" && grep -qx foreground "$work/session.txt" ||
  fail "hiding and showing the window is not in the recording: $(cat "$work/session.txt")"
"$headless" --script "$work/session.txt" --out "$work/replay" >/dev/null || fail "the recording does not replay"
grep -q " bridge admob$" "$work/replay/events.log" || fail "the replay did not press play: $(cat "$work/replay/events.log")"
grep -q " audio music-pause$" "$work/replay/events.log" && grep -q " audio music-resume$" "$work/replay/events.log" ||
  fail "the replay did not pause and resume the music: $(cat "$work/replay/events.log")"
echo ok
