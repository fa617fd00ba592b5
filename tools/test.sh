#!/usr/bin/env bash
# Sets up a fresh machine, builds the tests with the sanitizers and runs them all.
# With QV_PHASE_TIMES=<file>, each phase's wall-clock and processor seconds (user, system; its child
# processes included) are appended to the file, one line a phase (tools/ci-timing.sh reads them).
set -euo pipefail
cd "$(dirname "$0")/.."
phase() {
  local name=$1
  shift
  if [ -n "${QV_PHASE_TIMES:-}" ]; then
    /usr/bin/time -a -o "$QV_PHASE_TIMES" -f "$name %e %U %S" "$@"
  else
    "$@"
  fi
}
phase setup bash tools/setup.sh
# Every include keeps to the layers of tools/layers.txt.
phase check-layers python3 tools/check-layers.py
phase check-suites python3 tools/check-suites.py
# Every source is in the project's format (.clang-format).
phase format bash tools/format.sh --check
BUILD=${QV_TEST_BUILD:-build/test}
# Line tables are enough for the sanitizers' reports and build much faster than full debug data. The
# program's and the tests' sources are compiled in batches (QV_UNITY, cmake/QvUnity.cmake): a cold build in
# well under half the time.
phase configure-test cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_BUILD_TESTS=ON \
  -DQV_UNITY=ON -DQV_UNITY_TESTS=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1
phase build-test cmake --build "$BUILD"
# The whole match in the window (label "window_match") plays the optimised program: under the sanitizers the
# players' behaviour runs several times slower than real time, far from full time within the test's ten minutes.
# No other window suite runs beside it (the resource "window" below, cmake/QvTestSuites.cmake): its software
# renderer and the match want most of the cores; suites without a window use what it leaves.
RELEASE=${QV_RELEASE_BUILD:-build/release}
phase configure-release cmake -S . -B "$RELEASE" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF \
  -DQV_UNITY=ON
phase build-release cmake --build "$RELEASE" --target qvendo
export QV_WINDOW_MATCH_PROGRAM="$PWD/$RELEASE/qvendo"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Whole 3-D matches (label "long") take many minutes each under the sanitizers; QV_LONG=1 runs them too.
skip=(-LE long)
[ "${QV_LONG:-0}" = 1 ] && skip=()
# A test a core and two more: the suites that drive the program's window spend about half their time waiting
# for its frames, and the two more run meanwhile. As many window slots as jobs: a whole match takes them all.
jobs=$(($(nproc) + 2))
export QV_TEST_WINDOW_SLOTS=$jobs
# CTest reads the file after changing into the build folder: its absolute path.
slots=$(cd "$BUILD" && pwd)/window-slots.json
printf '{"version": {"major": 1, "minor": 0}, "local": [{"window": [{"id": "0", "slots": %d}]}]}\n' "$jobs" >"$slots"
phase ctest ctest --test-dir "$BUILD" --output-on-failure -j "$jobs" --resource-spec-file "$slots" "${skip[@]}" "$@"
