#!/usr/bin/env bash
# Plays the tour up to and through its dress-up part twice, into different folders, and checks the
# dress-up part of events.log: every wardrobe dressed, more, home, the
# photos numbered without overwriting, shared by their place in the writable folder, the card's
# second shutter and home; the two runs' logs alike; the saved photos real 768 x 1024 PNGs.
# usage: dressup_tour.sh VELMORA_HEADLESS TOUR_DIR OUT_DIR
set -u
program=$1
tour=$2
out=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out"
mkdir -p "$out"
# The built-in tour reaches the dress-up through the makeup table's next; a tree without the
# makeup part enters it from the selection instead.
if [ -f "$tour/30-makeup.txt" ]; then
  script=()
else
  cat "$tour/00-launch.txt" "$tour/10-front.txt" "$here/to_dressup.txt" "$tour/40-dressup.txt" >"$out/script.txt"
  script=(--script "$out/script.txt")
fi
for run in a b; do
  if ! "$program" "${script[@]}" --out "$out/$run" >"$out/$run.stdout" 2>&1; then
    echo "velmora-headless failed:"; cat "$out/$run.stdout"; exit 1
  fi
done
log=$out/a/events.log

. "$here/events_check.sh"

# Photos saved before the dress-up (by the makeup table) keep their numbers: the dress-up's take
# the next free ones.
before=$(awk '$2 == "scene" && $3 == "DressupView" { exit } $2 == "file" && $3 ~ /^screenshot/ { n++ } END { print n + 0 }' "$log")
p1=$((before + 1)) p2=$((before + 2)) p3=$((before + 3))
share="bridge share Velmora|https://play.google.com/store/apps/details?id=com.velmora.bridal|||writable"
expect_in_order \
  "scene DressupView" \
  "audio effect Button.mp3" "audio effect Dress.mp3" "audio effect Button.mp3" "audio effect Dress.mp3" \
  "audio effect Button.mp3" "audio effect Dress.mp3" "audio effect Button.mp3" "audio effect Dress.mp3" \
  "audio effect Button.mp3" "audio effect Dress.mp3" "audio effect Button.mp3" "audio effect Dress.mp3" \
  "audio effect Button.mp3" "audio effect Dress.mp3" "audio effect Button.mp3" "audio effect Dress.mp3" \
  "bridge chartboost" \
  "audio effect camera_sound.mp3" "file screenshot$p1.png" "audio effect camera_sound.mp3" \
  "audio effect Bottoms.mp3" "$share/screenshot$p1.png" "audio effect Bottoms.mp3" \
  "bridge admob" "scene LoadingScreen" "scene Level_Screen" "scene DressupView" \
  "audio effect camera_sound.mp3" "file screenshot$p2.png" "audio effect camera_sound.mp3" \
  "audio effect Bottoms.mp3" \
  "audio effect camera_sound.mp3" "file screenshot$p3.png" "audio effect camera_sound.mp3" \
  "audio effect Bottoms.mp3" "$share/screenshot$p3.png" \
  "audio effect Bottoms.mp3" "bridge admob" "scene LoadingScreen" "scene Level_Screen"

# The dress-up's part alone: from its first scene line on.
part=$(awk '$2 == "scene" && $3 == "DressupView" { on = 1 } on' "$log")
[ "$(grep -c ' audio effect Dress.mp3' <<<"$part")" -eq 11 ] || fail "expected 11 things put on (8 wardrobes and a saree again, two more on the second visit)"
[ "$(grep -c ' bridge share ' <<<"$part")" -eq 2 ] || fail "expected 2 shares"
[ "$(grep -c ' bridge admob' <<<"$part")" -eq 2 ] || fail "expected 2 AdMob ads (home, the card's home)"
[ "$(grep -c ' audio effect camera_sound.mp3' <<<"$part")" -eq 6 ] || fail "expected 2 shutters for each of 3 photos"
grep -q "$out" "$log" && fail "events.log names the output folder"
cmp -s "$out/a/events.log" "$out/b/events.log" || fail "two runs into different folders logged differently"

# The photos themselves: PNG, 768 x 1024, with alpha (colour type 6), none overwritten.
for n in $p1 $p2 $p3; do
  f=$out/a/writable/screenshot$n.png
  [ -s "$f" ] || { fail "no screenshot$n.png"; continue; }
  header=$(od -An -tx1 -j16 -N10 "$f" | tr -d ' \n')
  [ "$header" = "00000300000004000806" ] || fail "screenshot$n.png is not a 768 x 1024 RGBA PNG ($header)"
  cmp -s "$f" "$out/b/writable/screenshot$n.png" || fail "screenshot$n.png differs between the runs"
done
cmp -s "$out/a/writable/screenshot$p2.png" "$out/a/writable/screenshot$p3.png" && fail "the second card shows the first photo"

if [ "$failed" -ne 0 ]; then
  echo "--- events.log from the dress-up on ---"; echo "$part"; exit 1
fi
echo "dress-up tour: $(wc -l <<<"$part") events, 3 photos, all as expected"
