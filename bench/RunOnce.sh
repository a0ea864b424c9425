#!/bin/sh
# Runs a benchmark program once, briefly, as the test run does: it must run to its end without
# an error of its own. Its timings are not checked here. With --display it gets a display (a
# virtual one under Xvfb, tall enough for the 720 x 1280 window, when there is none).
if [ "$1" = "--display" ]; then
  shift
  if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ]; then
    if ! command -v xvfb-run >/dev/null 2>&1; then
      echo "no display and no xvfb-run: install xvfb (scripts/install-deps)" >&2
      exit 1
    fi
    exec xvfb-run -a -s "-screen 0 1280x1400x24" sh "$0" "$@"
  fi
fi
out=$("$@" --benchmark_min_time=0.01 2>&1)
rc=$?
printf '%s\n' "$out"
[ "$rc" -eq 0 ] || exit "$rc"
if printf '%s\n' "$out" | grep -q "ERROR OCCURRED"; then
  echo "the benchmark reported an error" >&2
  exit 1
fi
