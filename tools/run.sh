#!/usr/bin/env bash
# Sets up a fresh machine, builds the optimised program and runs it in game/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF
cmake --build build/release --target qvendo
cd game
exec ../build/release/qvendo "$@"
