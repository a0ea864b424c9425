#!/bin/sh
# The login demo headless: exit 0, its done line and no error or exception line.
# usage: LoginDemoTest.sh TILEGAME
set -eu
runner=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

if "$runner" --headless --demo login --data "$dir/data" >"$dir/out.txt" 2>"$dir/log.txt"; then rc=0; else rc=$?; fi
[ "$rc" -eq 0 ] || { tail -40 "$dir/log.txt" >&2; fail "exit $rc from --demo login"; }
grep -q 'LoginDemo: done' "$dir/log.txt" || { tail -40 "$dir/log.txt" >&2; fail "no done line"; }
if grep -E '^E/\[ClientLog\]|FAULT_\[ClientLog\]|^\[error\]|^\[exception\]' "$dir/log.txt" >&2; then fail "the demo logged an error"; fi
echo ok
