#!/usr/bin/env bash
# Builds the tests with ThreadSanitizer in build/tsan and runs them: the suites
# whose names match the ctest regex given, or the whole suite without one.
# Fails on any data race, lock-order inversion or other report outside the
# graphics and sound drivers (tools/tsan.supp says which of theirs are ignored).
#
#   bash tools/tsan.sh               # every suite
#   bash tools/tsan.sh threaded      # the suites that run threads (tools/tsan-threaded.txt)
#   bash tools/tsan.sh 'TextureTest' # any ctest regex
#
# QV_TSAN_BUILD changes the build folder, QV_TSAN_JOBS the parallel jobs (3).
set -euo pipefail
cd "$(dirname "$0")/.."
# The suites whose code runs on more than one thread: tools/tsan-threaded.txt
# (checked against the suites that exist by tools/check-suites.py).
THREADED=$(grep -v '^\s*#' tools/tsan-threaded.txt | grep -v '^\s*$' | paste -sd'|')
THREADED="^($THREADED)\$"
BUILD=${QV_TSAN_BUILD:-build/tsan}
JOBS=${QV_TSAN_JOBS:-3}
# Optimised (as races show best), with line tables for the reports' stacks.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_SANITIZE=OFF -DQV_TSAN=ON \
  -DQV_BUILD_TESTS=ON >/dev/null
ninja -C "$BUILD" -j "$JOBS" qvendo_tests
# exitcode: a process with a report fails its test even when every case passed.
# Reports go to files as well, one per process, so that the summary below sees them all.
LOGS="$PWD/$BUILD/tsan-logs"
rm -rf "$LOGS"
mkdir -p "$LOGS"
export TSAN_OPTIONS="suppressions=$PWD/tools/tsan.supp exitcode=66 halt_on_error=0 second_deadlock_stack=1 history_size=4 log_path=$LOGS/report ${TSAN_OPTIONS:-}"
args=(--test-dir "$BUILD" --output-on-failure -j "$JOBS")
if [ "${1:-}" = threaded ]; then
  args+=(-R "$THREADED")
elif [ $# -gt 0 ]; then
  args+=(-R "$1")
fi
rc=0
ctest "${args[@]}" || rc=$?
reports=$(cat "$LOGS"/report.* 2>/dev/null | grep -c '^WARNING: ThreadSanitizer' || true)
if [ "$reports" -gt 0 ]; then
  echo "tsan: $reports report(s); each is in $LOGS:"
  grep -h -A3 '^WARNING: ThreadSanitizer' "$LOGS"/report.* | head -n 200
  exit 1
fi
if [ "$rc" -ne 0 ]; then
  echo "tsan: no report, but tests failed (exit $rc)"
  exit "$rc"
fi
echo "tsan: no report"
