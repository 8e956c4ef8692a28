#!/usr/bin/env bash
# The monkey: a few thousand random taps and drags (and now and then a trip to the background) all
# over the screen, played on the real game by velmora-headless. Whatever screen it wanders into,
# the game must neither crash nor hang, and the run must end with its summary. The seeds are
# fixed, so a failure replays exactly: the script is kept in WORKDIR.
# Usage: monkey.sh VELMORA_HEADLESS WORKDIR [SEED...]
set -u
bin=$1 work=$2
shift 2
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=(1 2 3 4 5)
rm -rf "$work" && mkdir -p "$work"

for seed in "${seeds[@]}"; do
  RANDOM=$seed
  script="$work/monkey-$seed.txt"
  {
    echo "# monkey, seed $seed"
    echo "wait 11"  # past the first loading screen
    for _ in $(seq 3000); do
      x=$((RANDOM % 768)) y=$((RANDOM % 1024))
      case $((RANDOM % 20)) in
        0 | 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8 | 9) echo "tap $x $y" ;;
        10 | 11 | 12 | 13) echo "drag $x $y $((RANDOM % 768)) $((RANDOM % 1024)) 0.$((RANDOM % 9 + 1))" ;;
        14 | 15 | 16 | 17) echo "wait 0.$((RANDOM % 9 + 1))" ;;
        18) echo "wait $((RANDOM % 4 + 1))" ;;
        19) printf 'background\nwait 0.5\nforeground\n' ;;
      esac
    done
    echo "shot end"
  } >"$script"
  if ! timeout 600 "$bin" --script "$script" --out "$work/out-$seed" >"$work/out-$seed.txt" 2>&1; then
    echo "FAIL: seed $seed: velmora-headless stopped with status $? (replay: $bin --script $script)"
    tail -n 20 "$work/out-$seed.txt"
    exit 1
  fi
  echo "seed $seed: $(cat "$work/out-$seed.txt")"
  grep -q "scenes\? visited" "$work/out-$seed.txt" || { echo "FAIL: seed $seed: no summary"; exit 1; }
done
echo ok
