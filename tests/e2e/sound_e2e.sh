#!/usr/bin/env bash
# Hears the real program: starts a PulseAudio server of its own with a null sink, starts the
# built program on a virtual X server, clicks the chart cell of hole 4 blow, records the sink's
# monitor and checks that the recording sounds C5. Skips (77) only when a tool is missing or the
# server cannot start here.
set -euo pipefail
program=$1
pitch_tool=$2

source "$(dirname "$0")/heard_program.sh"
hear_program_setup "parec" "$@"

start_program "$program"

parec -d null.monitor --raw --format=s16le --rate=44100 --channels=1 --latency-msec=2 \
    >"$work/recording.raw" &
pids+=($!)
sleep 0.5
# Hole 4 blow, as in the window test: the grid's 2-pixel frame, 29 x 24 cells.
panel=$((HEIGHT - 80))
xdotool mousemove --window "$window" $((2 + 4 * 29 + 14)) $((panel + 2 + 24 + 12)) click 1
sleep 1
kill "${pids[1]}"

"$pitch_tool" "$work/recording.raw" 72
