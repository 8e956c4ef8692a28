#!/usr/bin/env bash
# The tour through the Android host on the simulated runtime, held to velmora-headless: the
# simulator writes the tour as the window carries its touches (a float pixel y down keeps less
# of a low point's precision than the script gives), both programs play that script, and then
# events.log must match line for line apart from the host's "android" lines, and every shot and
# every photo the game saved must be the same file. The simulator itself checks that the window
# showed each shot's frame. With SECONDS, only the tour's first SECONDS are played (the sanitizer
# build, where every frame drawn costs twenty times as much). With COMPARE (e2e_shot_compare) the
# host draws with GL ES 2 and its shots and photos are held to the software run's by COMPARE's
# tolerance, as the headless GL tour's are; it skips (77) only where no GL context can be made.
# Usage: android_sim_tour.sh VELMORA_ANDROID_SIM VELMORA_HEADLESS WORKDIR [SECONDS] [COMPARE]
set -u
sim=$1 headless=$2 work=$3 seconds=${4:-} compare=${5:-}
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

"$sim" --carried carried.txt || fail "the carried tour was not written"
if [ -n "$seconds" ]; then
  awk -v limit="$seconds" '{ print } $1 == "wait" { t += $2; if (t >= limit) exit }' carried.txt >part.txt
  mv part.txt carried.txt
fi
"$headless" --script carried.txt --out headless >/dev/null || fail "velmora-headless failed on the carried tour"
if [ -n "$compare" ]; then
  # Mesa's llvmpipe on two cores, as the headless GL tour (ctest counts two processors).
  export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
  "$sim" --script carried.txt --renderer gl --out sim >sim.txt 2>&1
  status=$?
  cat sim.txt
  if grep -q "no GL context" sim.txt; then
    echo "SKIP: no GL context can be made here (is Mesa's libegl-mesa0 installed?)"
    exit 77
  fi
  [ $status -eq 0 ] || fail "velmora-android-sim --renderer gl failed on the carried tour"
  grep -q "drawing with GL ES 2" sim.txt || fail "the GL run did not say it drew with GL"
else
  "$sim" --script carried.txt --out sim || fail "velmora-android-sim failed on the carried tour"
fi

diff <(grep -v '^[0-9.]* android ' sim/events.log) headless/events.log >events.diff ||
  fail "events.log differs from velmora-headless's: $(head -5 events.diff)"
shots=0
shopt -s nullglob
for f in headless/shots/*.png headless/writable/*; do
  if [ -n "$compare" ] && [ "${f##*.}" = png ]; then
    [ -e "sim/${f#headless/}" ] || fail "no ${f#headless/}"  # held by COMPARE below
  else
    cmp -s "$f" "sim/${f#headless/}" || fail "${f#headless/} differs"
  fi
  shots=$((shots + 1))
done
if [ -n "$compare" ]; then
  "$compare" headless/shots sim/shots >compare.txt || { cat compare.txt; fail "the GL shots are not the software ones"; }
  if compgen -G "headless/writable/*.png" >/dev/null; then
    "$compare" headless/writable sim/writable >>compare.txt || { cat compare.txt; fail "the GL photos are not the software ones"; }
  fi
fi
least=50
[ -n "$seconds" ] && least=5
[ "$shots" -gt "$least" ] || fail "only $shots pictures: the tour did not play"

# The callbacks went through Android's orders: the cold start, home and back, the screen off and on.
android=$(grep ' android ' sim/events.log | cut -d' ' -f3- | tr '\n' ',')
orders=("onStart,onResume,onInputQueueCreated,onNativeWindowCreated 768x1024,onWindowFocusChanged 1,"
        "onWindowFocusChanged 0,onPause,onSaveInstanceState,onStop,onNativeWindowDestroyed,onStart,onResume,onNativeWindowCreated 768x1024,")
# The screen goes off at the tour's second background, later than a shortened run reaches.
[ -z "$seconds" ] && orders+=("onWindowFocusChanged 0,onPause,onSaveInstanceState,onStop,onStart,onResume,onWindowFocusChanged 1,")
for order in "${orders[@]}"; do
  case "$android" in *"$order"*) ;; *) fail "no \"$order\" in the callbacks: $android" ;; esac
done
echo "android sim tour: $(wc -l <sim/events.log) events, $shots pictures, the same as velmora-headless"
