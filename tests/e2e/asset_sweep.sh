#!/usr/bin/env bash
# Every asset broken in turn: for each file of the pack, three damages — deleted, truncated to
# half, overwritten with random bytes of the same length — each followed by the complete tour in
# velmora-headless on a copy of the pack. Each must end with the tour complete (the same shots as
# the undamaged run), no crash, and, when the tour reads that file, the file named exactly once in
# events.log and "N asset problems; see events.log" on stderr.
#
# usage: asset_sweep.sh VELMORA_HEADLESS ASSET_DIR WORK_DIR [all|spread] [JOBS]
#   all     every file of the pack (the full sweep)
#   spread  a few files of every type that the tour reads (what ctest runs)
# Writes WORK_DIR/results.txt (one line per file and damage: FILE DAMAGE OUTCOME [detail]) and
# keeps the folder of every failed case, the damaged file in it, for replay.
set -u
bin=$1 assets=$2 work=$3 mode=${4:-spread} jobs=${5:-4}
[ -d "$assets" ] || { echo "no asset folder $assets"; exit 2; }
rm -rf "$work" && mkdir -p "$work/cases"
work=$(cd "$work" && pwd) assets=$(cd "$assets" && pwd)

# The undamaged tour: what complete looks like, and which files it reads.
if ! "$bin" --assets "$assets" --out "$work/clean" --reads "$work/reads.txt" >"$work/clean.stdout" 2>"$work/clean.stderr"; then
  echo "FAIL: the undamaged tour fails:"; cat "$work/clean.stdout" "$work/clean.stderr"; exit 1
fi
if [ -s "$work/clean.stderr" ]; then
  echo "FAIL: the undamaged tour reports problems:"; cat "$work/clean.stderr"; exit 1
fi
clean_shots=$(ls "$work/clean/shots" | wc -l)

# The MANIFEST is the pack's index, not an asset: without it the folder is refused as no pack.
(cd "$assets" && find . -type f | sed 's|^\./||' | grep -vx MANIFEST | LC_ALL=C sort) >"$work/all.txt"
if [ "$mode" = all ]; then
  cp "$work/all.txt" "$work/files.txt"
else
  # First, middle and last of each type the tour reads, in name order.
  awk -F. '{ ext = $NF; n[ext]++; f[ext, n[ext]] = $0 }
           END { for (e in n) { print f[e, 1]; print f[e, int((n[e] + 1) / 2)]; print f[e, n[e]] } }' \
    "$work/reads.txt" | LC_ALL=C sort -u >"$work/files.txt"
fi

one_case() {  # FILE DAMAGE INDEX
  local file=$1 damage=$2
  local dir=$work/cases/$3-$damage
  rm -rf "$dir" && mkdir -p "$dir"
  cp -al "$assets" "$dir/assets" 2>/dev/null || { rm -rf "$dir/assets"; cp -a "$assets" "$dir/assets"; }
  local target=$dir/assets/$file size
  size=$(stat -c %s "$assets/$file")
  rm -f "$target"  # a hard link: the pack itself is never touched
  case $damage in
    delete) ;;
    half) head -c $((size / 2)) "$assets/$file" >"$target" ;;
    random) head -c $((size > 64 ? size : 64)) /dev/urandom >"$target" ;;
  esac
  timeout 300 "$bin" --assets "$dir/assets" --out "$dir/out" >"$dir/stdout" 2>"$dir/stderr"
  local status=$? outcome detail=""
  local named=0 shots=0 read=0
  grep -qxF -- "$file" "$work/reads.txt" && read=1
  [ -f "$dir/out/events.log" ] && named=$(grep -c -F -- "\"$file\"" "$dir/out/events.log")
  [ -d "$dir/out/shots" ] && shots=$(ls "$dir/out/shots" | wc -l)
  if [ $status -eq 124 ]; then
    outcome=HANG
  elif [ $status -ne 0 ]; then
    outcome=CRASH detail="status $status: $(tail -n 3 "$dir/stderr" | tr '\n' ' ')"
  elif [ "$shots" -ne "$clean_shots" ]; then
    outcome=INCOMPLETE detail="$shots of $clean_shots shots"
  elif [ $read -eq 0 ]; then
    outcome=unread detail="the tour does not read it"
  elif [ "$named" -eq 0 ]; then
    outcome=SILENT detail="read, never named in events.log"
  elif [ "$named" -gt 1 ]; then
    outcome=REPEATED detail="named $named times: $(grep -m1 -F -- "\"$file\"" "$dir/out/events.log" | cut -d' ' -f2-)"
  elif ! grep -q "asset problems\?; see events.log" "$dir/stderr"; then
    outcome=UNSUMMED detail="no \"asset problems; see events.log\" on stderr"
  else
    outcome=ok detail=$(grep -m1 -F -- "\"$file\"" "$dir/out/events.log" | cut -d' ' -f3-)
  fi
  echo "$file	$damage	$outcome	$detail"
  if [ "$outcome" = ok ] || [ "$outcome" = unread ]; then
    rm -rf "$dir"
  else
    [ -f "$target" ] && cp "$target" "$dir/damaged"
    rm -rf "$dir/assets"
  fi
}
export -f one_case
export work assets bin clean_shots

n=0
while IFS= read -r file; do
  for damage in delete half random; do printf '%s\0%s\0%d\0' "$file" "$damage" $n; done
  n=$((n + 1))
done <"$work/files.txt" | xargs -0 -n 3 -P "$jobs" bash -c 'one_case "$0" "$1" "$2"' >"$work/results.txt"

LC_ALL=C sort -o "$work/results.txt" "$work/results.txt"
echo "$(wc -l <"$work/files.txt") files x 3 damages = $(wc -l <"$work/results.txt") tours"
for damage in delete half random; do
  printf '%-7s' "$damage:"
  awk -F'\t' -v d="$damage" '$2 == d { n[$3]++ } END { for (o in n) printf " %s %d", o, n[o]; print "" }' "$work/results.txt"
done
bad=$(awk -F'\t' '$3 != "ok" && $3 != "unread"' "$work/results.txt")
if [ -n "$bad" ]; then
  echo "FAIL: (kept in $work/cases)"
  echo "$bad" | head -n 60
  exit 1
fi
echo ok
