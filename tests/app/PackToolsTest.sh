#!/bin/sh
# Runs tablepack and configpack on small inputs: the dumps, and exit code 1 on damaged files.
# usage: PackToolsTest.sh TABLEPACK CONFIGPACK
set -eu
tablepack=$1
configpack=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Expects exit code 1 and a reason on standard error.
refused() {
    if "$@" >out.txt 2>err.txt; then fail "accepted: $*"; else rc=$?; fi
    [ "$rc" -eq 1 ] || fail "exit $rc from: $*"
    [ -s err.txt ] || fail "no reason given by: $*"
}

printf '1\tapple\t\n2\t\344\270\255\t5\n' >fruit.tsv
printf '7\tapple\r\n8\tpear\r\n' >shop.tsv
"$tablepack" pack tables.bytes fruit.tsv shop.tsv
"$tablepack" dump tables.bytes >dump.txt
printf '# fruit\n1\tapple\t\n2\t\344\270\255\t5\n# shop\n7\tapple\n8\tpear\n' >want.txt
cmp dump.txt want.txt || fail "table dump differs"

head -c $(($(wc -c <tables.bytes) - 1)) tables.bytes >cut.bytes
refused "$tablepack" dump cut.bytes
[ ! -s out.txt ] || fail "a refused file was partly dumped"
refused "$tablepack" dump missing.bytes

printf 'a\tb\nc\n' >uneven.tsv
refused "$tablepack" pack uneven.bytes uneven.tsv
grep -q "In table uneven, the first line has 2 elements, but in line 1, has 1 elements" err.txt ||
    fail "uneven reason: $(cat err.txt)"
[ ! -e uneven.bytes ] || fail "a refused table left a file behind"

printf '{"a": 1}\n' >client.json
printf '[1, 2]' >ui.json
"$configpack" pack configs.bytes client.json ui.json
"$configpack" dump configs.bytes >dump.txt
printf '# client\n{"a": 1}\n# ui\n[1, 2]\n' >want.txt
cmp dump.txt want.txt || fail "config dump differs"

mkdir scenes
printf '{}' >scenes/Game3D.json
"$configpack" pack named.bytes client.json --prefix Configs/Scenes/ scenes/Game3D.json
"$configpack" dump named.bytes >dump.txt
printf '# client\n{"a": 1}\n# Configs/Scenes/Game3D\n{}\n' >want.txt
cmp dump.txt want.txt || fail "prefixed config dump differs"
if "$configpack" pack bad.bytes client.json --prefix >out.txt 2>err.txt; then fail "accepted a prefix without value"; fi

head -c 20 configs.bytes >cut.bytes
refused "$configpack" dump cut.bytes
echo ok
