#!/bin/sh
# The runner's arguments and its stop signals: a bad or unknown flag is a message and exit
# code 2 (and no data folder is touched); Ctrl-C, SIGTERM and SIGHUP end an endless run through
# the quit step, so the quit line is written and the exit code is 0.
# usage: StopAndArgumentsTest.sh TILEGAME
set -eu
runner=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"

fail() { echo "FAIL: $*" >&2; exit 1; }

refused() {
    if TILEGAME_DATA_DIR="$dir/setting" "$runner" "$@" >out.txt 2>err.txt; then rc=0; else rc=$?; fi
    [ "$rc" -eq 2 ] || fail "exit $rc from: $*"
    grep -q "tilegame:" err.txt || fail "no message from: $*"
    [ ! -e "$dir/setting" ] || fail "the data folder of the setting was used by: $*"
}

refused --headless --frames 1 --data ""
refused --headless --frames ""
refused --headless --frames -1
refused --headless --frames 12x
refused --headless --frames 99999999999999999999999
refused --headless --autoplay 0
refused --headless --autoplay ten
refused --headless --autoplay
refused --headless --autoplay 3 --seed 1.5
refused --headless --autoplay 3 --seed 99999999999
refused --headless --seed 4
refused --headless --autoplay 3 --frames 10
refused --headless --bogus
refused --headless --frames 1 --trace ""

# The trace file is opened for appending before the first frame; one that cannot be is an error.
"$runner" --headless --frames 1 --data "$dir/data-trace" --trace "$dir/trace.jsonl" 2>/dev/null || fail "a run with --trace failed"
[ -e "$dir/trace.jsonl" ] || fail "no trace file"
if "$runner" --headless --frames 1 --data "$dir/data-trace" --trace "$dir/no-such-folder/trace.jsonl" 2>err.txt; then
    fail "an unopenable trace file was accepted"
fi
grep -q "cannot open the trace file" err.txt || fail "no message about the trace file"

for sig in INT TERM HUP; do
    rm -f run.log
    "$runner" --headless --data "$dir/data-$sig" 2>run.log &
    pid=$!
    # The handlers are in place before the first client line; wait for it without a timer.
    tries=0
    until grep -q "\[ClientLog\]" run.log 2>/dev/null; do
        tries=$((tries + 1))
        [ "$tries" -lt 20000 ] || { kill -KILL "$pid"; fail "no client line before SIG$sig"; }
    done
    kill -"$sig" "$pid"
    if wait "$pid"; then rc=0; else rc=$?; fi
    [ "$rc" -eq 0 ] || fail "exit $rc after SIG$sig"
    grep -q "OnApplicationQuit!" run.log || fail "no quit line after SIG$sig"
done
echo ok
