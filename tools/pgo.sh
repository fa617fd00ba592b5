#!/usr/bin/env bash
# Builds the optimised program (and the benchmarks) with profile-guided optimisation, in one build folder:
# instrumented first, trained on the benchmarks of the season, the result simulation, the 3-D match and a
# mid-season save and load, then built again with the counts the training wrote beside the objects.
# usage: tools/pgo.sh [BUILD_FOLDER]   (build/release by default; run from anywhere in the tree)
# A plain build instead: cmake -S . -B build/release -DQV_PGO=OFF.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/release}
LOG=$BUILD/pgo-training.log
fail() {
  echo "pgo: $*" >&2
  exit 1
}
configure() {
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF -DQV_UNITY=ON \
    -DQV_BUILD_BENCH=ON "-DQV_PGO=$1" >/dev/null ||
    fail "configuring $BUILD with QV_PGO=$1 failed (the training needs the benchmarks: libbenchmark-dev)"
}
configure GENERATE
# Counts of an earlier training would be added to this one's.
find "$BUILD" -name '*.gcda' -delete
cmake --build "$BUILD" --target qvendo_bench || fail "the instrumented build failed"
# The training plays from the source folder (the sample world of game/); its saves go to a folder of its own.
echo "pgo: training (about a minute; $LOG)"
filter='BM_SimularPartido|BM_SavePartida|BM_LoadPartida|BM_PartidoCompleto/|BM_TemporadaCompleta'
if ! QV_PARES=1 "$BUILD/bench/qvendo_bench" --benchmark_filter="$filter" >"$LOG" 2>&1; then
  fail "the training run failed (see $LOG)"
fi
if grep -q "ERROR OCCURRED" "$LOG"; then
  fail "a training benchmark failed (see $LOG): $(grep "ERROR OCCURRED" "$LOG" | head -n 1)"
fi
[ -n "$(find "$BUILD" -name '*.gcda' -print -quit)" ] || fail "the training wrote no counts (see $LOG)"
configure USE
cmake --build "$BUILD" --target qvendo qvendo_bench || fail "the build with the training's counts failed"
echo "pgo: $BUILD built with the training's counts"
