#!/bin/sh
# The start-up demo headless, with every ad filled at once so that the language list is offered
# however fast the frames go: exit 0,
# every step's line (the level start popup's among them), its done line, no error or exception line, the store page and the games
# service's leaderboard in the data folder's journals, and the first language kept.
# usage: StartupDemoTest.sh TILEGAME
set -eu
runner=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

fail() { tail -60 "$dir/log.txt" >&2; echo "FAIL: $*" >&2; exit 1; }

if TILEGAME_ADS="fill=1.0,init_ms=0,load_ms=0" "$runner" --headless --demo startup --data "$dir/data" >"$dir/out.txt" 2>"$dir/log.txt"; then rc=0; else rc=$?; fi
[ "$rc" -eq 0 ] || fail "exit $rc from --demo startup"
for line in 'language list offered' 'language list: tap JAPANESE' 'language JAPANESE' 'settings: language' \
    'rating prompt: later' 'rating prompt: rate now' 'leaderboard popup: close' 'Home: rank entry' \
    'games service leaderboard shown' 'level start popup reads Level' 'level start popup: magic wand' \
    'magic wand: close' 'magic wand asked for 1 time' 'done'; do
    grep -q "StartupDemo: .*$line" "$dir/log.txt" || fail "no line \"$line\""
done
if grep -E '^E/\[ClientLog\]|FAULT_\[ClientLog\]|^\[error\]|^\[exception\]' "$dir/log.txt" >&2; then fail "the demo logged an error"; fi
grep -q '?id=' "$dir/data/opened-urls.txt" || fail "no store page in opened-urls.txt"
grep -q '^show board ' "$dir/data/sdk/games-service.log" || fail "no leaderboard show in sdk/games-service.log"
echo ok
