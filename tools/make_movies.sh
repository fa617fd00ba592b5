#!/usr/bin/env bash
# Makes the sample movie of the working folder and the movie fixture of the
# tests with ffmpeg (the encoders of the same libraries the game decodes with).
#   game/textures/videos/background.qvv  a few seconds of a test pattern (MPEG-4 in AVI)
#   tests/fixtures/movies/bands.qvv      4 frames of 20x12 at 4 frames a second,
#                                        uncompressed BGR (exact colours): the top
#                                        6 rows red, green, blue, yellow in turn,
#                                        the bottom 6 rows grey 0x404040
set -euo pipefail
cd "$(dirname "$0")/.."

mkdir -p game/textures/videos tests/fixtures/movies
ffmpeg -v error -y -f lavfi -i testsrc=size=160x96:rate=15:duration=3 \
  -c:v mpeg4 -q:v 8 -f avi game/textures/videos/background.qvv

python3 - <<'PY' | ffmpeg -v error -y -f rawvideo -pix_fmt rgb24 -s 20x12 -r 4 -i - \
  -c:v rawvideo -pix_fmt bgr24 -f avi tests/fixtures/movies/bands.qvv
import sys
tops = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0)]
for top in tops:
    frame = bytearray()
    for y in range(12):
        colour = top if y < 6 else (0x40, 0x40, 0x40)
        frame += bytes(colour) * 20
    sys.stdout.buffer.write(frame)
PY
ls -l game/textures/videos/background.qvv tests/fixtures/movies/bands.qvv
