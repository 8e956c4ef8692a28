#!/usr/bin/env bash
# The whole tour played twice, drawn by the software renderer and by the GL backend, and every
# shot compared; then the same at two pixels a design point. Skips (77) only where no GL context
# can be made; a GL run that falls back to software for any other reason fails. With SECONDS and
# the tour's folder (the sanitizer build, where a GL frame costs twenty times as much) only the
# tour's first SECONDS are played.
set -uo pipefail
headless=$1 compare=$2 out=$3 seconds=${4:-} tour=${5:-}
# Mesa's llvmpipe draws on every core by default; two keep the GPU's work from crowding out the
# tests that run beside this one (ctest counts it as two processors).
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
rm -rf "$out"
mkdir -p "$out"
script=()
if [ -n "$seconds" ]; then
  cat "$tour"/[0-9]*.txt | awk -v limit="$seconds" '{ print } $1 == "wait" { t += $2; if (t >= limit) exit }' >"$out/part.txt"
  script=(--script "$out/part.txt")
fi
"$headless" "${script[@]}" --out "$out/software" >"$out/software.txt" 2>&1 || { cat "$out/software.txt"; exit 1; }
"$headless" "${script[@]}" --renderer gl --gl-counts "$out/gl-counts.txt" --out "$out/gl" >"$out/gl.txt" 2>&1
status=$?
cat "$out/gl.txt"
if grep -q "no GL context" "$out/gl.txt"; then
  echo "SKIP: no GL context can be made here (is Mesa's libegl-mesa0 installed?)"
  exit 77
fi
[ $status -eq 0 ] || exit 1
grep -q "drawing with GL ES 2" "$out/gl.txt" || { echo "the GL run did not say it drew with GL"; exit 1; }
# Both runs play the same game: the event logs agree line for line.
diff -q "$out/software/events.log" "$out/gl/events.log" || exit 1
"$compare" "$out/software/shots" "$out/gl/shots" || exit 1
# The photos, where the part played takes any: drawn into a render texture on the GPU and read
# back from it. (The event logs agree, so both runs took the same ones.)
compgen -G "$out/software/writable/*.png" >/dev/null || exit 0
"$compare" "$out/software/writable" "$out/gl/writable"
# On a screen of two pixels a point, with the 2x pictures, the two agree as well.
"$headless" "${script[@]}" --scale 2 --out "$out/software-2x" >"$out/software-2x.txt" 2>&1 || { cat "$out/software-2x.txt"; exit 1; }
"$headless" "${script[@]}" --renderer gl --scale 2 --out "$out/gl-2x" >"$out/gl-2x.txt" 2>&1 || { cat "$out/gl-2x.txt"; exit 1; }
diff -q "$out/software-2x/events.log" "$out/gl-2x/events.log" || exit 1
"$compare" "$out/software-2x/shots" "$out/gl-2x/shots"
