#!/usr/bin/env bash
# Makes the sample interface sounds of the working folder with ffmpeg's
# libvorbis encoder: short tones, one file a sound name ("UI.<name>").
#   penalty_in, penalty_out   the shoot-out window's scored and missed kicks
#   drag_ok, drag_error       a table's accepted and refused drops
#   click                     the default sound of a pressed element
#   checkbox, dropdown, input_arrow, input_money, filter_click, esquema_click,
#   mouse_over_filter, mouse_exit_filter, open_player_window, show_overlay,
#   swap_screen, play_match, play_match_middle, latido
#                             the widgets' and screens' own sounds
#   GlassA_R-L, GlassA_L-R    the assistant's tutorial panel sliding in and out
# The one generator of the interface's sounds; tools/make_ui_art.py draws its pictures.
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
tone click 1200 0.05
tone checkbox 1000 0.06
tone dropdown 760 0.08
tone input_arrow 1400 0.06
tone input_money 1600 0.05
tone filter_click 900 0.05
tone esquema_click 820 0.07
tone mouse_over_filter 1800 0.06
tone mouse_exit_filter 1500 0.06
tone open_player_window 520 0.15
tone show_overlay 440 0.2
tone swap_screen 360 0.18
tone play_match 600 0.4
tone play_match_middle 500 0.3
tone latido 70 0.3
tone GlassA_R-L 1320 0.25
tone GlassA_L-R 990 0.25
