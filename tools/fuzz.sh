#!/usr/bin/env bash
# Fuzzes the program's readers of outside input with libFuzzer (Debian's clang,
# with the address and undefined-behaviour sanitizers).
#
#   tools/fuzz.sh                    every target for 60 seconds each
#   tools/fuzz.sh TARGET [SECONDS]   one target (60 seconds unless told)
#   tools/fuzz.sh --merge TARGET     the work corpus, minimised, into fuzz/corpus/TARGET
#   tools/fuzz.sh --list             the targets
#
# The build is build/fuzz. A target's work corpus, build/fuzz/corpus/TARGET, starts from
# fuzz/corpus/TARGET, the inputs of fuzz/crashes/TARGET and seeds from game/ and
# tests/fixtures; an input that fails is written to build/fuzz/artifacts/TARGET/. Once mended,
# it goes into fuzz/crashes/TARGET, which the tests run (FuzzCorpusTest) with the corpus.
# Set QV_FUZZ_CORES (default 0-10) and QV_FUZZ_JOBS (default 4) to share the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
# Absolute: the targets make the game's folder the current one.
BUILD=$(realpath -m "${QV_FUZZ_BUILD:-build/fuzz}")
CORES=${QV_FUZZ_CORES:-0-10}
JOBS=${QV_FUZZ_JOBS:-4}
TARGETS=(savegame savedtree qobj scene floor config dbt lists xml kits zip qom qva)

build() {
  if [ ! -f "$BUILD/build.ninja" ]; then
    CC=clang-14 CXX=clang++-14 cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV_FUZZ=ON \
      -DQV_BUILD_TESTS=OFF -DQV_UNITY=ON -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" -DCMAKE_C_FLAGS_DEBUG="-g1 -O1" >/dev/null
  fi
  nice -n 19 taskset -c "$CORES" cmake --build "$BUILD" --target qvendo_fuzz -- -j"$JOBS"
}

FUZZER="$BUILD/fuzz/qvendo_fuzz"

# Writes `prefix` (a byte picking a reader, or nothing) and the file into the corpus.
seed() {
  local dir=$1 name=$2 prefix=$3 file=$4
  [ -f "$file" ] || return 0
  { printf "$prefix"; cat "$file"; } >"$dir/$name"
}

# The first lines of a long list: the readers see every kind of line in them.
seed_head() {
  local dir=$1 name=$2 prefix=$3 file=$4 lines=$5
  [ -f "$file" ] || return 0
  { printf "$prefix"; head -n "$lines" "$file"; } >"$dir/$name"
}

seeds() {
  local target=$1 dir=$2 f
  case "$target" in
    savegame|savedtree)
      QV_FUZZ_TARGET=$target QV_FUZZ_MAKE_SEEDS="$dir" nice -n 19 taskset -c "$CORES" "$FUZZER" >/dev/null 2>&1 ||
        echo "fuzz: no generated seed for $target" >&2
      # The start of it too: the readers' refusals of a cut file.
      for f in "$dir"/sample.*; do
        [ -f "$f" ] && head -c 65536 "$f" >"$f.cut"
      done ;;
    qobj)
      for f in game/Shaders/*.qobj game/Effects/*.qobj; do
        [ -f "$f" ] && [ "$(stat -c %s "$f")" -lt 4096 ] && cp "$f" "$dir/"
      done ;;
    scene) cp game/scene.qet game/Levels/*.qet "$dir/" ;;
    floor)
      for f in game/Levels/*.qet; do
        awk '/^floor$/{on=1} on&&/^[a-z_]+$/&&!/^floor$/{on=0} on' "$f" >"$dir/$(basename "$f" .qet).floor"
        [ -s "$dir/$(basename "$f" .qet).floor" ] || rm -f "$dir/$(basename "$f" .qet).floor"
      done ;;
    config) cp tests/fixtures/config/*.txt "$dir/" ;;
    dbt) cp game/data/equipos/eq01001.dbt game/data/equipos/eq99999.dbt tests/fixtures/club/*.dbt "$dir/" ;;
    lists)
      seed_head "$dir" names '\000' game/data/names/ES_FIRST.TXT 100
      printf '\00100001 "Ana Ruiz"\n00002 "Bo"\n' >"$dir/players"
      seed_head "$dir" texts '\002' game/text/TranslateTable.esp 200
      seed "$dir" music '\003' game/sfx/music/music.MUS ;;
    xml)
      seed "$dir" global '\000' game/data/global.xml
      seed_head "$dir" sip '\001' game/data/SIP.xml 120
      printf '\002<teams><team id="1001"><name>Fuzz</name><stadium>S</stadium><city>C</city></team></teams>' >"$dir/teams"
      seed "$dir" league '\003' game/data/liga_es.xml ;;
    kits)
      seed_head "$dir" kits '\000' game/data/equipos/equipaciones.xml 60
      seed_head "$dir" shields '\001' game/data/equipos/escudos.xml 60 ;;
    zip)
      python3 - "$dir" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1] + "/mod.qcm", "w") as z:
    z.writestr("scripts/a.lua", "print('a')\n", compress_type=zipfile.ZIP_DEFLATED)
    z.writestr("text/TranslateTableFuzz.esp", "KEY\ttexto\n", compress_type=zipfile.ZIP_STORED)
    z.writestr("players.txt", "00001 \"Ana\"\n")
PY
      ;;
    qom)
      for f in game/Models/*.qom; do
        [ "$(stat -c %s "$f")" -lt 16384 ] && cp "$f" "$dir/"
      done ;;
    qva)
      for f in game/Anim_Lists/*.qva; do
        [ "$(stat -c %s "$f")" -lt 8192 ] && cp "$f" "$dir/"
      done ;;
  esac
  return 0
}

prepare() {
  local target=$1 dir="$BUILD/corpus/$1"
  mkdir -p "$dir" "$BUILD/artifacts/$target"
  if [ -z "$(ls -A "$dir")" ]; then
    seeds "$target" "$dir"
    for kind in corpus crashes; do
      if [ -d "fuzz/$kind/$target" ]; then
        cp fuzz/$kind/"$target"/* "$dir/" 2>/dev/null || true
      fi
    done
  fi
}

# A saved game of the sample world is 14 MB.
max_len() {
  case "$1" in
    savegame|savedtree) echo 16777216 ;;
    *) echo 1048576 ;;
  esac
}

# A whole load of that saved game takes seconds under the sanitizers, and so
# does a damaged floor, which builds the default 256 x 256 floor (tens of
# seconds on a loaded machine).
timeout_of() {
  case "$1" in
    savegame|scene|floor) echo 180 ;;
    *) echo 60 ;;
  esac
}

run() {
  local target=$1 seconds=$2
  prepare "$target"
  echo "fuzz: $target for $seconds s"
  QV_FUZZ_TARGET=$target ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} nice -n 19 taskset -c "$CORES" "$FUZZER" \
    -max_total_time="$seconds" -timeout="$(timeout_of "$target")" -detect_leaks=0 -rss_limit_mb=2560 \
    -print_final_stats=1 -max_len="$(max_len "$target")" \
    -artifact_prefix="$BUILD/artifacts/$target/" "$BUILD/corpus/$target"
}

merge() {
  local target=$1
  prepare "$target"
  mkdir -p "fuzz/corpus/$target"
  local fresh
  fresh=$(mktemp -d)
  QV_FUZZ_TARGET=$target ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} nice -n 19 taskset -c "$CORES" "$FUZZER" \
    -merge=1 -timeout=60 -rss_limit_mb=2560 -max_len="$(max_len "$target")" "$fresh" "$BUILD/corpus/$target"
  rm -f fuzz/corpus/"$target"/*
  cp "$fresh"/* "fuzz/corpus/$target/"
  rm -rf "$fresh"
  echo "fuzz: fuzz/corpus/$target holds $(ls "fuzz/corpus/$target" | wc -l) inputs"
}

case "${1:-}" in
  --list) printf '%s\n' "${TARGETS[@]}" ;;
  --merge)
    build
    merge "$2" ;;
  "")
    build
    for t in "${TARGETS[@]}"; do run "$t" 60; done ;;
  *)
    build
    run "$1" "${2:-60}" ;;
esac
