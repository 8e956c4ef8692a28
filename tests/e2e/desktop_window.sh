#!/usr/bin/env bash
# velmora in a real window under Xvfb: it opens, shows the game's frame inside the window with the
# bars of policy 2 when the window is wider than 3 : 4, and quits cleanly when asked to. (-retro
# gives the screen a patterned root, so the window's edges show in the grab.)
# Usage: desktop_window.sh VELMORA GRAB_CHECK WORKDIR [software|gl]
#   (77: no Xvfb here, or for gl no GL context in it: skipped)
set -u
velmora=$1 check=$2 work=$3 renderer=${4:-software}
for tool in Xvfb xwd convert; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAIL: $*"; [ -f "$work/velmora.log" ] && sed 's/^/  velmora: /' "$work/velmora.log"; exit 1; }

# Each run its own range of display numbers, so the two renderers' runs never pick the same one.
display="" first=91
[ "$renderer" = gl ] && first=116
for n in $(seq $first $((first + 24))); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
done
[ -n "$display" ] || fail "no free X display number"
Xvfb ":$display" -screen 0 1280x800x24 -retro -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
app=""
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; kill "$xvfb" 2>/dev/null; wait 2>/dev/null' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
export DISPLAY=":$display" SDL_AUDIODRIVER=dummy
# In a sanitizer build leaks are checked at exit, the window's own included. The system libraries'
# leaks are suppressed by name (lsan.supp). Mesa's GL driver, which SDL loads and unloads again,
# leaks a little at exit from a module LeakSanitizer can no longer name, so these runs draw with
# SDL's software renderer, which loads no GL driver; the game's frame is the same.
# The GL run cannot help loading the driver: its leaks go unchecked (the software run checks ours).
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp:print_suppressions=0"
if [ "$renderer" = gl ]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
else
  export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
fi

"$velmora" --size 1000x600 --writable "$work/writable" --renderer "$renderer" >"$work/velmora.log" 2>&1 &
app=$!
# Give a slow machine up to 20 s to open the window and draw the first frames.
shown=no
for _ in $(seq 40); do
  sleep 0.5
  kill -0 "$app" 2>/dev/null || fail "velmora did not stay open"
  xwd -name Velmora -silent 2>/dev/null | convert xwd:- "$work/window.ppm" 2>/dev/null || continue
  if "$check" "$work/window.ppm" 1000 600 >"$work/check.log" 2>&1; then shown=yes; break; fi
done
xwd -root -silent | convert xwd:- "$work/screen.png" || fail "cannot grab the screen"
cat "$work/check.log"
if [ "$renderer" = gl ] && ! grep -q "drawing with gl" "$work/velmora.log"; then
  if grep -q "no GL context" "$work/velmora.log"; then
    sed 's/^/  velmora: /' "$work/velmora.log"
    echo "skipped: no GL context can be made in Xvfb here"
    exit 77
  fi
  fail "velmora did not say it draws with gl"
fi
[ "$shown" = yes ] || fail "the window does not show the game as policy 2 would"

kill -TERM "$app"
wait "$app"
status=$?
app=""
[ "$status" -eq 0 ] || fail "velmora quit with status $status, not 0"
echo "ok: screen grab in $work/screen.png"
