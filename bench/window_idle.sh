#!/usr/bin/env bash
# The desktop window left alone: the share of one core velmora uses while it shows the loading
# screen and the title (seconds 2-14 after launch) and while it sits on a screen where nothing
# moves (the activity selection, after play), under Xvfb. Usage: bench/window_idle.sh [velmora]
set -euo pipefail
bin=${1:-build/bin/velmora}
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "needs Xvfb and xdotool"; exit 77; }
display=:$((100 + RANDOM % 800))
tmp=$(mktemp -d)
Xvfb "$display" -screen 0 1024x1400x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; kill "$game" 2>/dev/null || true; rm -rf "$tmp"' EXIT
sleep 1
DISPLAY=$display SDL_AUDIODRIVER=dummy "$bin" --writable "$tmp/w" --size 768x1024 >/dev/null 2>&1 &
game=$!
ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
share() {  # CPU share of one core over $1 seconds
  local a b; a=$(ticks); sleep "$1"; b=$(ticks)
  awk -v d="$((b - a))" -v s="$1" -v hz="$(getconf CLK_TCK)" 'BEGIN {printf "%.1f %% of one core\n", 100 * d / hz / s}'
}
sleep 2
echo "loading screen and title, animating: $(share 12)"
window=$(DISPLAY=$display xdotool search --name Velmora | head -1)
DISPLAY=$display xdotool mousemove --window "$window" 610 $((1024 - 436)) click 1
sleep 13
echo "activity selection, nothing moving: $(share 10)"
