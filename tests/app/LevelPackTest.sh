#!/bin/sh
# Runs levelpack on small inputs: hashed and enciphered files that dump back to their sources,
# refused damaged files, nothing written for bad sources, and the solver's verdicts.
# usage: LevelPackTest.sh LEVELPACK PUBLIC_TABLES
set -eu
levelpack=$1
tables=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Expects exit code 1 and a reason on standard error.
refused() {
    if "$@" >out.txt 2>err.txt; then fail "accepted: $*"; else rc=$?; fi
    [ "$rc" -eq 1 ] || fail "exit $rc from: $*"
    grep -q "^levelpack: " err.txt || fail "no reason given by: $*"
}

hashed() { printf 'pomb%sdrave' "$1" | md5sum | cut -c1-32; }

mkdir layouts out
printf '{"LevelObjs":[\n{"ID":1,"Map":1,"Difficulty":2},\n{"ID":2,"Map":2,"Difficulty":3}]}\n' >catalogue.json
printf '{"l":[{"p":[0,0,0],"t":[[0,0,0],[100,0,0],[200,0,0],[0,100,0],[100,100,0],[200,100,0]]}]}\n' >layouts/1.json
printf '{"l":[{"p":[0,0,100],"t":[[0,0,0],[100,0,0],[200,0,0],[300,0,0],[0,100,0],[100,100,0]]},\n{"p":[50,50,0],"t":[[0,0,0],[100,0,0],[200,0,0]]}]}\n' >layouts/2.json

"$levelpack" pack out catalogue.json layouts
for name in config 1 2; do
    [ -s "out/$(hashed $name).bytes" ] || fail "no file for $name"
done
[ "$(ls out | wc -l)" -eq 3 ] || fail "unexpected files: $(ls out)"
"$levelpack" dump "out/$(hashed config).bytes" >dump.txt
cmp dump.txt catalogue.json || fail "the catalogue does not dump back"
"$levelpack" dump "out/$(hashed 2).bytes" >dump.txt
cmp dump.txt layouts/2.json || fail "layout 2 does not dump back"
if cmp -s "out/$(hashed 2).bytes" layouts/2.json; then fail "the layout is stored in the clear"; fi

# Damaged and missing files.
f="out/$(hashed 1).bytes"
head -c $(($(wc -c <"$f") - 1)) "$f" >cut.bytes
refused "$levelpack" dump cut.bytes
[ ! -s out.txt ] || fail "a refused file was partly dumped"
grep -q "does not decipher" err.txt || fail "cut reason: $(cat err.txt)"
refused "$levelpack" dump missing.bytes

# Bad sources write nothing.
mkdir bad badout
cp layouts/1.json bad/1.json
printf '{"l":[{"p":[0,0,0],"t":[[0,0],[1,1,0],[2,2,0]]}]}' >bad/2.json
refused "$levelpack" pack badout catalogue.json bad
grep -q "fewer than three" err.txt || fail "bad layout reason: $(cat err.txt)"
printf '{"l":[{"p":[0,0,0],"t":[[0,0,0],[100,0,0]]}]}' >bad/2.json
refused "$levelpack" pack badout catalogue.json bad
grep -q "multiple of 3" err.txt || fail "tile count reason: $(cat err.txt)"
# A layout wider or taller than the board shows is refused, by pack and by check.
printf '{"l":[{"p":[0,0,0],"t":[[0,0,0],[100,0,0],[200,0,0],[300,0,0],[400,0,0],[500,0,0],[600,0,0],[700,0,0],[800,0,0]]}]}' >bad/2.json
refused "$levelpack" pack badout catalogue.json bad
grep -q "bad/2.json: the layout is 9.0 tiles across and 1.0 down" err.txt || fail "wide layout reason: $(cat err.txt)"
refused "$levelpack" check catalogue.json bad --tables "$tables"
grep -q "tiles across" err.txt || fail "wide layout reason in check: $(cat err.txt)"
printf '{"l":[{"p":[0,0,0],"t":[[0,0,0],[0,100,0],[0,200,0],[0,300,0],[0,400,0],[0,500,0],[0,600,0],[0,700,0],[0,800,0]]}]}' >bad/2.json
refused "$levelpack" pack badout catalogue.json bad
grep -q "1.0 tiles across and 9.0 down" err.txt || fail "tall layout reason: $(cat err.txt)"
# Half a tile past the width is too much; the widest layout on the grid fits.
printf '{"l":[{"p":[0,0,0],"t":[[0,0,0],[100,0,0],[200,0,0],[300,0,0],[400,0,0],[500,0,0],[600,0,0],[750,0,0],[0,100,0]]}]}' >bad/2.json
refused "$levelpack" pack badout catalogue.json bad
grep -q "8.5 tiles across" err.txt || fail "half-tile reason: $(cat err.txt)"
printf '{"l":[{"p":[0,0,0],"t":[[0,0,0],[100,0,0],[200,0,0],[300,0,0],[400,0,0],[500,0,0],[600,0,0],[700,0,0],[0,100,0]]}]}' >wide.json
mkdir fits fitsout && cp layouts/1.json fits/1.json && cp wide.json fits/2.json
"$levelpack" pack fitsout catalogue.json fits 2>err.txt || fail "an 8-tile layout was refused: $(cat err.txt)"
rm -r fitsout
# The same eight tiles four layers up stand nearer the camera and overhang the screen's sides.
printf '{"l":[{"p":[0,0,300],"t":[[300,0,0],[400,0,0],[0,100,0]]},{"p":[0,0,200],"t":[[300,0,0],[400,0,0],[0,100,0]]},{"p":[0,0,100],"t":[[300,0,0],[400,0,0],[0,100,0]]},{"p":[0,0,0],"t":[[0,0,0],[100,0,0],[200,0,0],[300,0,0],[400,0,0],[500,0,0],[600,0,0],[700,0,0],[0,100,0]]}]}' >bad/2.json
refused "$levelpack" pack badout catalogue.json bad
grep -q "8.0 tiles across and 2.0 down (8.[5-9] by" err.txt || fail "high layer reason: $(cat err.txt)"
rm bad/2.json
refused "$levelpack" pack badout catalogue.json bad
printf '{"LevelObjs":[{"ID":1,"Map":1,"Difficulty":2},{"ID":3,"Map":1,"Difficulty":2}]}' >gap.json
refused "$levelpack" pack badout gap.json layouts
grep -q "no row for key 2" err.txt || fail "gap reason: $(cat err.txt)"
[ -z "$(ls badout)" ] || fail "a refused pack left files: $(ls badout)"

# The solver: both small levels win for every seed; a column of seven faces does not.
"$levelpack" check catalogue.json layouts --tables "$tables" >check.txt 2>err.txt || fail "check refused: $(cat err.txt)"
grep -Eq '^1 +1 +2 +6 +1 +20/20' check.txt || fail "level 1 row: $(cat check.txt)"
grep -Eq '^2 +2 +3 +9 +2 +20/20' check.txt || fail "level 2 row: $(cat check.txt)"
mkdir column
{
    printf '{"l":['
    i=20
    while [ $i -ge 0 ]; do
        printf '{"p":[0,0,%d],"t":[[0,0,0]]}' $((i * 100))
        [ $i -gt 0 ] && printf ','
        i=$((i - 1))
    done
    printf ']}\n'
} >column/1.json
printf '{"LevelObjs":[{"ID":1,"Map":1,"Difficulty":7}]}' >hard.json
refused "$levelpack" check hard.json column --tables "$tables"
grep -q "FAILED" out.txt || fail "no failed row: $(cat out.txt)"
grep -q "not winnable enough: 1" err.txt || fail "hard reason: $(cat err.txt)"
echo ok
