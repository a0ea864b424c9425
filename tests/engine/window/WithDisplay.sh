#!/bin/sh
# Runs a window test program on the display there is, else on a virtual one (Mesa's software
# renderer under Xvfb, tall enough for the benchmarks' 720 x 1280 window), so machines without a
# screen run the window tests too.
if [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ]; then
  exec "$@"
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "no display and no xvfb-run: install xvfb (scripts/install-deps)" >&2
  exit 1
fi
exec xvfb-run -a -s "-screen 0 1280x1400x24" "$@"
