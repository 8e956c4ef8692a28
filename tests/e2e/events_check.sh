# Shared by the journey checks: sourced after setting `log` (the events.log, or the part of it
# under test) and `part` (how failures name it). Lines are "TIME KIND WHAT".
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# Each expected event must come after the one before it.
expect_in_order() {
  local from=1 pattern found
  for pattern in "$@"; do
    found=$(tail -n "+$from" "$log" | grep -n -m1 -F -- "$pattern" | cut -d: -f1)
    if [ -z "$found" ]; then
      fail "no \"$pattern\" after line $from of $part"
      return
    fi
    from=$((from + found))
  done
}
