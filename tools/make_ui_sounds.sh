#!/usr/bin/env bash
# Makes the sample interface sounds of the working folder with ffmpeg's
# libvorbis encoder: short tones, one file a sound name ("UI.<name>").
#   penalty_in, penalty_out   the shoot-out window's scored and missed kicks
#   drag_ok, drag_error       a table's accepted and refused drops
set -euo pipefail
cd "$(dirname "$0")/.."

mkdir -p game/sfx/UI
tone() { # name, frequency in Hz, seconds
  ffmpeg -v error -y -f lavfi -i "sine=frequency=$2:sample_rate=22050:duration=$3" \
    -af "afade=t=out:st=0:d=$3" -c:a libvorbis -q:a 2 -map_metadata -1 -fflags +bitexact \
    "game/sfx/UI/$1.ogg"
}
tone penalty_in 880 0.35
tone penalty_out 220 0.45
tone drag_ok 660 0.12
tone drag_error 180 0.2
