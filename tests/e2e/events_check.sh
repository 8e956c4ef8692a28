# Checks on a velmora-headless events.log, sourced by the journey scripts. Set `log` to the file
# first; `fail` records a failure in `failed`.
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# Each expected event must come after the one before it. Lines are "TIME KIND WHAT".
expect_in_order() {
  local from=1 pattern found
  for pattern in "$@"; do
    found=$(tail -n "+$from" "$log" | grep -n -m1 -F -- "$pattern" | cut -d: -f1)
    if [ -z "$found" ]; then
      fail "no \"$pattern\" after line $from of $log"
      return
    fi
    from=$((from + found))
  done
}
