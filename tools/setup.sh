#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again: only
# missing packages are installed, and the package index is refreshed once.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build ccache pkg-config git python3 clang-format-14 mold time
  # tests
  googletest libgtest-dev libgmock-dev
  # libraries the program calls
  liblua5.1-0-dev zlib1g-dev libminizip-dev libfreetype-dev libogg-dev libvorbis-dev
  libpugixml-dev libopenal-dev
  # platform stand-ins
  libsdl2-dev libgl-dev libopengl-dev libegl-dev libgles-dev glslang-dev libspirv-cross-c-shared-dev spirv-cross
  libstb-dev fonts-lato fonts-liberation
  # movie textures: decoding, and the encoder that makes the sample movie
  libavformat-dev libavcodec-dev libswscale-dev ffmpeg
  # the match's sample sounds (tools/make_match_sounds.py)
  vorbis-tools
  # fuzzing the readers of outside input (tools/fuzz.sh): clang with libFuzzer
  clang-14 libclang-rt-14-dev
  # headless rendering and window tests
  xvfb xauth libgl1-mesa-dri libegl-mesa0 mesa-utils libx11-dev
  # the message box of a failed start needs the X server's fonts; window tests read the screens' and its
  # words by OCR (Spanish data)
  xfonts-base tesseract-ocr tesseract-ocr-spa
)

# The TrueType faces the interface asks for by name ("Textures\Fonts\<name>.ttf"),
# linked from Debian's font packages into the game folder.
link_fonts() {
  local dir fonts=/usr/share/fonts/truetype/lato
  dir="$(cd "$(dirname "$0")/.." && pwd)/game/textures/fonts"
  mkdir -p "$dir"
  for pair in LatoRegular:Lato-Regular LatoBold:Lato-Bold LatoBlack:Lato-Black LatoLight:Lato-Light; do
    if [ -f "$fonts/${pair#*:}.ttf" ]; then
      ln -sfn "$fonts/${pair#*:}.ttf" "$dir/${pair%%:*}.ttf"
    fi
  done
  # The faces of the named fonts (h1-h5, n1, n2, hn16-hn40, hnOb, Round18).
  local liberation
  for liberation in /usr/share/fonts/truetype/liberation /usr/share/fonts/truetype/liberation2; do
    for pair in LiberationSans:LiberationSans-Regular LiberationSansBold:LiberationSans-Bold \
                LiberationSansItalic:LiberationSans-Italic; do
      if [ -f "$liberation/${pair#*:}.ttf" ] && [ ! -e "$dir/${pair%%:*}.ttf" ]; then
        ln -sfn "$liberation/${pair#*:}.ttf" "$dir/${pair%%:*}.ttf"
      fi
    done
  done
}

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  link_fonts
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
echo "setup: installing ${missing[*]}"
$SUDO apt-get update -q </dev/null
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
link_fonts
