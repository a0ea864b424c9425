#!/bin/sh
# The autoplayer: ten levels from Home on the manual clock, one line per level, the same first lines
# again for the same seed, and the level it reached resumed by a second run on the same data.
# usage: AutoplayTest.sh TILEGAME
set -eu
runner=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

run() {
    if "$runner" --headless --autoplay "$1" --seed "$2" --data "$3" >"$4" 2>"$4.log"; then rc=0; else rc=$?; fi
    [ "$rc" -eq 0 ] || { tail -40 "$4.log" >&2; fail "exit $rc from --autoplay $1 --seed $2"; }
}

run 10 1 "$dir/a" "$dir/a.txt"
lines=$(grep -c '^level=[0-9]* result=[a-z -]* seconds=[0-9.]* stars=[0-9]* taps=[0-9]*$' "$dir/a.txt" || true)
[ "$lines" -eq 10 ] || { cat "$dir/a.txt" >&2; fail "expected 10 level lines, got $lines"; }
[ "$(wc -l <"$dir/a.txt")" -eq 10 ] || fail "lines other than level lines on standard output"
# Every level ends as a level can, and the first one, with no clock and nothing to lose, is won.
if grep -v 'result=won\|result=time-out\|result=full tray' "$dir/a.txt"; then fail "a level neither won nor lost"; fi
head -1 "$dir/a.txt" | grep -q '^level=1 result=won ' || fail "level 1 was not won"
grep -q 'FAULT_\[ClientLog\]' "$dir/a.txt.log" && fail "the run logged an exception"
# The analytics started with Home and journalled every level's start and end.
journal="$dir/a/sdk/analytics.jsonl"
[ -f "$journal" ] || fail "no analytics journal in the data folder"
for event in APP_Open APP_Active Level_Start Level_Finish; do
    grep -q "\"event\":\"$event\"" "$journal" || fail "the analytics journal has no $event"
done
[ "$(grep -c '"event":"Level_Start"' "$journal")" -eq 10 ] || fail "not one Level_Start per level"

run 3 1 "$dir/b" "$dir/b.txt"
head -3 "$dir/a.txt" | cmp -s - "$dir/b.txt" || { head -3 "$dir/a.txt" | diff - "$dir/b.txt" >&2; fail "two runs with seed 1 differ"; }

# A second run on the first run's data goes on from the level the first one reached.
won=$(grep -c 'result=won' "$dir/a.txt")
run 1 1 "$dir/a" "$dir/c.txt"
head -1 "$dir/c.txt" | grep -q "^level=$((won + 1)) " || { cat "$dir/c.txt" >&2; fail "the second run did not resume at level $((won + 1))"; }
echo ok
