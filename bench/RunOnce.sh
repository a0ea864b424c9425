#!/bin/sh
# Runs a benchmark program once, briefly, as the test run does: it must run to its end without
# an error of its own. Its timings are not checked here.
out=$("$@" --benchmark_min_time=0.01 2>&1)
rc=$?
printf '%s\n' "$out"
[ "$rc" -eq 0 ] || exit "$rc"
if printf '%s\n' "$out" | grep -q "ERROR OCCURRED"; then
  echo "the benchmark reported an error" >&2
  exit 1
fi
