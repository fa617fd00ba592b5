#!/usr/bin/env bash
# Writes docs/scripting.md, the scripting reference for mod authors, from the
# bindings' registration (tests/bindings/ScriptingReferenceTest.cpp, which the
# test run uses to check that the file is current).
#
#   tools/make-scripting-doc.sh [BUILD]   BUILD: the test build (build/test)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/test}
cmake --build "$BUILD" --target qvendo_tests
QV_WRITE_SCRIPTING_DOC=1 ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} \
  "$BUILD/tests/qvendo_tests" --gtest_filter='ScriptingReferenceTest.*'
echo "docs/scripting.md written"
