#!/bin/sh
# The road of levels never stalls: forty levels from Home for each seed, through the star claim,
# the booster guides, the unlock cards and the heart gate, each run ending well with no level
# stuck and no screen that could not be made.
# usage: AutoplayRoadTest.sh TILEGAME SEED...
set -eu
runner=$1
shift
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# The seeds run side by side; each is judged on its own.
for seed in "$@"; do
    ( "$runner" --headless --autoplay 40 --seed "$seed" --data "$dir/data-$seed" >"$dir/$seed.txt" 2>"$dir/$seed.txt.log"
      echo $? >"$dir/$seed.rc" ) &
done
wait
for seed in "$@"; do
    out="$dir/$seed.txt"
    rc=$(cat "$dir/$seed.rc")
    [ "$rc" -eq 0 ] || { tail -40 "$out.log" >&2; cat "$out" >&2; fail "exit $rc from --autoplay 40 --seed $seed"; }
    lines=$(grep -c '^level=' "$out" || true)
    [ "$lines" -eq 40 ] || { cat "$out" >&2; fail "seed $seed: expected 40 level lines, got $lines"; }
    if grep 'result=stuck' "$out" >&2; then fail "seed $seed: a level was stuck"; fi
    if grep 'Can not instantiate ui' "$out.log" >&2; then fail "seed $seed: a screen could not be made"; fi
    # The stars of the won levels reached the player record through the claim.
    grep -q '"vl_star":[1-9]' "$dir/data-$seed/sdk/analytics.jsonl" || fail "seed $seed: no event with stars credited"
done
echo ok
