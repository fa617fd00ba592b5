#!/usr/bin/env bash
# Reformats every C++ source of src/ and tests/ in the style of .clang-format
# (clang-format 14). With --check, changes nothing and fails when a file
# would change.
set -euo pipefail
cd "$(dirname "$0")/.."
FORMAT=${CLANG_FORMAT:-clang-format-14}
command -v "$FORMAT" >/dev/null || FORMAT=clang-format
mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'src/*.c' 'tests/*.cpp' 'tests/*.h')
if [ "${1:-}" = "--check" ]; then
  exec "$FORMAT" --dry-run --Werror "${files[@]}"
fi
"$FORMAT" -i "${files[@]}"
echo "format: ${#files[@]} files formatted"
