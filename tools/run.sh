#!/usr/bin/env bash
# Sets up a fresh machine, builds the optimised program and runs it in game/.
# The first build is profile-guided (tools/pgo.sh: built twice with a training run between, a few minutes
# more); later runs build on its counts. QV_PGO=0 builds without them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
if [ "${QV_PGO:-1}" = 0 ]; then
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF -DQV_PGO=OFF
  cmake --build build/release --target qvendo
elif grep -qx 'QV_PGO:STRING=USE' build/release/CMakeCache.txt 2>/dev/null; then
  cmake --build build/release --target qvendo
else
  bash tools/pgo.sh build/release
fi
cd game
exec ../build/release/qvendo "$@"
