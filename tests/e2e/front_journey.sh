#!/usr/bin/env bash
# Plays front_journey.txt with velmora-headless and checks its events.log: the scenes in order,
# the loading screen's timing, and the sounds and bridge calls of the front screens.
# usage: front_journey.sh VELMORA_HEADLESS OUT_DIR
set -u
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out"
if ! "$program" --script "$here/front_journey.txt" --out "$out" >"$out.stdout" 2>&1; then
  echo "velmora-headless failed:"; cat "$out.stdout"; exit 1
fi
log=$out/events.log
[ -s "$log" ] || { echo "no events.log in $out"; exit 1; }

. "$(cd "$(dirname "$0")" && pwd)/events_check.sh"

# A screen's building (its log lines, music and banner) comes just before its scene line.
expect_in_order \
  "log 768" "scene LoadingScreen" \
  "bridge banner 1" "audio effects-volume 0.5" "audio music BG_Sound.mp3 loop=1" "scene HelloWorld" \
  "audio music-volume 0.0" "audio music-volume 1.0" \
  "bridge admob" "log 768" "scene LoadingScreen" \
  "log WIDTH==768.000000" "log HEIGHT==1024.000000" "scene Level_Screen" \
  "audio effect click.mp3" \
  "audio effect Button.mp3" "bridge banner 1" "audio music BG_Sound.mp3 loop=1" "scene HelloWorld"

scenes=$(awk '$2 == "scene" { printf "%s ", $3 }' "$log")
[ "$scenes" = "LoadingScreen HelloWorld LoadingScreen Level_Screen HelloWorld " ] || fail "scenes were: $scenes"

# The first loading screen leaves after 101 ticks of 0.1 s, on the step after the last one.
title_at=$(awk '$2 == "scene" && $3 == "HelloWorld" { print $1; exit }' "$log")
awk -v t="$title_at" 'BEGIN { exit !(t >= 10.09 && t <= 10.15) }' || fail "the title came at $title_at s, not at about 10.1 s"

# The sound button never clicks, and the loading screens play nothing.
[ "$(grep -c ' audio effect ' "$log")" -eq 3 ] || fail "expected 3 effects (play, next, home), got $(grep -c ' audio effect ' "$log")"
[ "$(grep -c ' bridge admob' "$log")" -eq 1 ] || fail "expected one AdMob ad"

if [ "$failed" -ne 0 ]; then
  echo "--- events.log ---"; cat "$log"; exit 1
fi
echo "front journey: $(wc -l <"$log") events, all as expected"
