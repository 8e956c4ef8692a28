#!/usr/bin/env bash
# Plays the built-in tour with velmora-headless and checks its spa part in events.log: every
# tool's sounds in order, each loop stopped (alone) before the next drag or scene, the cut-short drag,
# the menu, the three ways out, and a makeup scene settled at the end.
# usage: spa_tour.sh VELMORA_HEADLESS OUT_DIR
set -u
program=$1
out=$2
rm -rf "$out"
if ! "$program" --out "$out" >"$out.stdout" 2>&1; then
  echo "velmora-headless failed:"; cat "$out.stdout"; exit 1
fi
full=$out/events.log
[ -s "$full" ] || { echo "no events.log in $out"; exit 1; }
# The spa part: from the first spa scene to its last shot, in the makeup scene it led to (the
# tour's later parts go on from there).
log=$out/spa-events.log
awk '$2 == "scene" && $3 == "Spa_Girl" { found = 1 } found { print } found && $2 == "shot" && $3 == "spa-31-makeup" { exit }' \
  "$full" >"$log"
[ -s "$log" ] || { echo "the tour never entered the spa"; exit 1; }

. "$(cd "$(dirname "$0")" && pwd)/events_check.sh"

washing=()
for page in 0 1 2; do
  washing+=("effect Scrubber (1).mp3 loop=0" "effect Scrubber.mp3 loop=1" "stop-effect Scrubber.mp3"
            "effect Shower (5).mp3 loop=0" "effect Shower.mp3 loop=1" "stop-effect Shower.mp3"
            "effect towel rub.mp3 loop=1" "stop-effect towel rub.mp3")
done
# Towel 1 once more, with sound switched off and on again by a second finger: the loop stops at
# once and starts afresh.
expect_in_order "shot spa-05-towel1" "stop-effect towel rub.mp3" "effect Bottoms.mp3" "effect towel rub.mp3 loop=1" \
  "audio music-volume 0.0" "audio stop-effects" "shot spa-05-towel-muted" "audio music-volume 1.0" \
  "effect towel rub.mp3 loop=1" "stop-effect towel rub.mp3" "shot spa-06-page1"
expect_in_order "scene Spa_Girl" "${washing[@]}" \
  "effect Scrubber.mp3 loop=1" "audio music-pause" "audio stop-effects" "audio music-resume" "audio stop-effect Scrubber.mp3" \
  "effect Eyemask (4).mp3" "effect Eyemask (4).mp3" \
  "effect Twizzer (3).mp3" "effect Twizzer.mp3" \
  "effect pimple remover (1).mp3" "effect Pimple Burst.mp3" \
  "effect Bottoms.mp3" "audio music-volume 0.0" "audio stop-effects" "audio music-volume 1.0" "effect Bottoms.mp3" "bridge chartboost" \
  "scene HelloWorld" "bridge admob" "scene LoadingScreen" "scene Level_Screen" "scene Spa_Girl" \
  "effect Bottoms.mp3" "bridge admob" "scene LoadingScreen" "scene Level_Screen" "scene Spa_Girl" \
  "effect Bottoms.mp3" "scene LoadingScreen" "bridge admob" "scene MakeUp_Girl"

count() { grep -c -F -- "$1" "$log"; }
[ "$(count 'effect Twizzer.mp3')" -eq 8 ] || fail "expected 8 plucks, heard $(count 'effect Twizzer.mp3')"
[ "$(count 'effect Pimple Burst.mp3')" -eq 6 ] || fail "expected 6 squeezes, heard $(count 'effect Pimple Burst.mp3')"
[ "$(count 'effect pimple remover (1).mp3')" -eq 1 ] || fail "the remover's pick-up sound played more than once"
[ "$(count 'effect Eyemask (4).mp3')" -eq 2 ] || fail "expected two cucumber slices"
# A release stops its own loop only: every sound at once stops only for the background and the
# sound switched off.
[ "$(awk '$2 == "audio" && $3 == "stop-effects"' "$log" | wc -l)" -eq 3 ] ||
  fail "every sound was stopped at $(awk '$3 == "stop-effects" { printf "%s ", $1 }' "$log")"

# Every loop is stopped before the next loop or scene begins.
awk '$3 == "effect" && / loop=1/ { if (open) { print "FAIL: a loop started over a running one at " $1; bad = 1 } open = 1 }
     $3 == "stop-effects" || $3 == "stop-effect" { open = 0 }
     $2 == "scene" && open { print "FAIL: a loop still playing when " $3 " came at " $1; bad = 1 }
     END { exit bad }' "$log" || failed=1

scenes=$(awk '$2 == "scene" { printf "%s ", $3 }' "$log")
[ "$scenes" = "Spa_Girl HelloWorld LoadingScreen Level_Screen Spa_Girl LoadingScreen Level_Screen Spa_Girl LoadingScreen MakeUp_Girl " ] ||
  fail "scenes were: $scenes"
# The spa part ends in a makeup scene that has been on for at least a second after its fade.
awk '$2 == "scene" && $3 == "MakeUp_Girl" { t = $1 } $3 == "spa-31-makeup" { last = $1 } END { exit !(t > 0 && last - t >= 1.0) }' "$log" ||
  fail "the spa part does not end settled in the makeup scene"
grep -q " error: " "$log" && fail "error lines in the spa's part: $(grep ' error: ' "$log" | head -3)"

if [ "$failed" -ne 0 ]; then
  echo "--- the spa's events (without touch logs) ---"; grep -v ' log [0-9-]' "$log"; exit 1
fi
echo "spa tour: $(wc -l <"$log") events, all as expected"
