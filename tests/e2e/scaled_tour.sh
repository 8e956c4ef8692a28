#!/usr/bin/env bash
# The tour drawn at 2 pixels a design point: the same events.log as at 1, every shot 1536 x 2048,
# every photo still 768 x 1024; a scale out of range is refused before anything runs.
# usage: scaled_tour.sh VELMORA_HEADLESS OUT_DIR
set -u
program=$1
out=$2
rm -rf "$out" && mkdir -p "$out" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

for bad in 0 5 abc nan 0.1; do
  "$program" --scale "$bad" --out "$out/bad" >/dev/null 2>&1
  [ "$?" -eq 2 ] || fail "--scale $bad was not refused with status 2"
done
[ ! -e "$out/bad" ] || fail "a refused scale wrote something"

"$program" --out "$out/one" >"$out/one.stdout" 2>&1 || fail "the 1x tour: $(cat "$out/one.stdout")"
"$program" --scale 2 --out "$out/two" >"$out/two.stdout" 2>&1 || fail "the 2x tour: $(cat "$out/two.stdout")"
cmp "$out/one/events.log" "$out/two/events.log" || fail "the 2x tour's events differ from the 1x tour's"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
size_of() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }
shots=0
for f in "$out/two/shots/"*.png; do
  [ "$(size_of "$f")" = 1536x2048 ] || fail "$(basename "$f") is $(size_of "$f")"
  shots=$((shots + 1))
done
[ "$shots" -eq "$(ls "$out/one/shots" | wc -l)" ] || fail "$shots shots at 2x"
photos=0
for f in "$out/two/writable/"screenshot*.png; do
  [ -e "$f" ] || continue
  [ "$(size_of "$f")" = 768x1024 ] || fail "the photo $(basename "$f") is $(size_of "$f")"
  photos=$((photos + 1))
done
[ "$photos" -gt 0 ] || fail "the 2x tour took no photo"
echo "2x tour: $shots shots, $photos photos, events as at 1x"
