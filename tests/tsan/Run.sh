#!/bin/sh
# Builds the console store's race check alone with -fsanitize=thread and runs it; a race is a
# ThreadSanitizer report and a failure. Usage: Run.sh CXX SOURCE_DIR WORK_DIR
set -eu
cxx="$1"; src="$2"; work="$3"
mkdir -p "$work"
"$cxx" -std=c++20 -g -O1 -fsanitize=thread -pthread -I"$src" "$src/tests/tsan/BoundedLogRaceMain.cpp" -o "$work/bounded_log_race"
TSAN_OPTIONS="halt_on_error=1 exitcode=66" "$work/bounded_log_race"
