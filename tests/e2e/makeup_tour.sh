#!/usr/bin/env bash
# Plays the built-in tour with velmora-headless and checks its makeup part in events.log: the
# fan-out with sound off and on, more, a blusher wiped by replay, every page with its tool and an
# item chosen, paging back and forth, two photos on one card (shared, cancelled), and next through
# one AdMob ad and a loading screen into the dress-up; the saved photos; each of the part's shots.
# usage: makeup_tour.sh VELMORA_HEADLESS OUT_DIR TOUR_FILE
set -u
program=$1
out=$2
tour=$3
rm -rf "$out"
if ! "$program" --out "$out" >"$out.stdout" 2>&1; then
  echo "velmora-headless failed:"; cat "$out.stdout"; exit 1
fi
full=$out/events.log
[ -s "$full" ] || { echo "no events.log in $out"; exit 1; }
# The makeup part: from the first makeup scene to the part's last shot, in the dress-up it led
# to (the dress-up part follows).
last_shot=$(awk '$1 == "shot" { name = $2 } END { print name }' "$tour")
log=$out/makeup-events.log
awk -v last="$last_shot" '$2 == "scene" && $3 == "MakeUp_Girl" { found = 1 } found { print }
  found && $2 == "shot" && $3 == last { exit }' "$full" >"$log"
[ -s "$log" ] || { echo "the tour never entered the makeup table"; exit 1; }

. "$(cd "$(dirname "$0")" && pwd)/events_check.sh"

# Each page: the arrow's click and scroll line, the tool's pick sound, the cell chosen and its sound.
pages=()
for p in "1:Eyeshadow (1).mp3:1:Eyeshadow.mp3" "2:EyeBrow1.mp3:3:eyebrow.mp3" "3:iliner.mp3:1:Necklace.mp3" \
         "4:Lipstick (2).mp3:2:Lips.mp3" "5:Eyelens (2).mp3:2:iball1.mp3" "6:iliner.mp3:1:Hair.mp3" \
         "7:iliner.mp3:4:Hair.mp3" "8:Earings (4).mp3:0:Hair.mp3" "9:iliner.mp3:7:Hair.mp3" \
         "10:iliner.mp3:2:Hair.mp3"; do
  IFS=: read -r n pick cell chosen <<<"$p"
  pages+=("effect Button.mp3" "log scroll===$n" "effect $pick" "log cell====$cell" "effect $chosen")
done
# The photos: the next free numbers after any saved before the makeup table.
before=$(awk '$2 == "scene" && $3 == "MakeUp_Girl" { exit } $2 == "file" && $3 ~ /^screenshot/ { n++ } END { print n + 0 }' "$full")
p1=$((before + 1)) p2=$((before + 2))
share="bridge share Velmora|https://play.google.com/store/apps/details?id=com.velmora.bridal|||writable"
expect_in_order "scene MakeUp_Girl" \
  "effect Bottoms.mp3" "audio music-volume 0.0" "audio music-volume 1.0" "effect Bottoms.mp3" "bridge chartboost" \
  "effect Blush (1).mp3" "log cell====2" "log isParticals===3" "effect Blush.mp3" "effect Blush (1).mp3" \
  "scene MakeUp_Girl" \
  "effect Blush (1).mp3" "log cell====7" "log isParticals===8" "effect Blush.mp3" "effect Blush (1).mp3" \
  "${pages[@]}" \
  "effect Button.mp3" "log scroll==9" "effect Button.mp3" "log scroll===10" \
  "effect camera_sound.mp3" "file screenshot$p1.png" "effect camera_sound.mp3" \
  "effect Bottoms.mp3" "$share/screenshot$p1.png" "effect Bottoms.mp3" "shot makeup-19-card-away" \
  "effect camera_sound.mp3" "file screenshot$p2.png" "effect camera_sound.mp3" "effect Bottoms.mp3" \
  "effect Bottoms.mp3" "bridge admob" "scene LoadingScreen" "scene DressupView"

count() { grep -c -F -- "$1" "$log"; }
[ "$(count 'bridge admob')" -eq 1 ] || fail "expected one AdMob ad (next), saw $(count 'bridge admob')"
[ "$(count 'bridge chartboost')" -eq 1 ] || fail "expected one Chartboost ad (more), saw $(count 'bridge chartboost')"
# With the sound off, nothing plays.
awk '/audio music-volume 0.0/ { off = 1 } /audio music-volume 1.0/ { off = 0 }
     off && / audio effect / { print "FAIL: an effect with the sound off at " $1; bad = 1 } END { exit bad }' "$log" ||
  failed=1
[ "$(count 'bridge share')" -eq 1 ] || fail "expected one share, saw $(count 'bridge share')"
# A cancel tap on the card that also lies on the next button is used up: the next tap comes alone.
admob_at=$(awk '$2 == "bridge" && $3 == "admob" { print $1; exit }' "$log")
[ "$(awk -v t="$admob_at" '$1 == t && / audio effect Bottoms.mp3/' "$log" | wc -l)" -eq 1 ] ||
  fail "the card's cancel also pressed next"
for n in $p1 $p2; do
  f=$out/writable/screenshot$n.png
  [ -s "$f" ] || { fail "no screenshot$n.png"; continue; }
  header=$(od -An -tx1 -j16 -N10 "$f" | tr -d ' \n')
  [ "$header" = "00000300000004000806" ] || fail "screenshot$n.png is not a 768 x 1024 RGBA PNG ($header)"
done
scenes=$(awk '$2 == "scene" { printf "%s ", $3 }' "$log")
[ "$scenes" = "MakeUp_Girl MakeUp_Girl LoadingScreen DressupView " ] || fail "scenes were: $scenes"
grep -q " error: " "$log" && fail "error lines in the makeup's part: $(grep ' error: ' "$log" | head -3)"

# Every shot of the makeup's tour file was written.
for name in $(awk '$1 == "shot" { print $2 }' "$tour"); do
  [ -s "$out/shots/$name.png" ] || fail "no shot $name"
done

if [ "$failed" -ne 0 ]; then
  echo "--- the makeup's events (without touch logs) ---"; grep -v ' log Point' "$log"; exit 1
fi
echo "makeup tour: $(wc -l <"$log") events, all as expected"
