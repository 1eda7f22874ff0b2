#!/usr/bin/env bash
# Hears the real program: starts a PulseAudio server of its own with a null sink, starts the
# built program on a virtual X server, clicks the chart cell of hole 4 blow, records the sink's
# monitor and checks that the recording sounds C5. Skips (77) only when a tool is missing or the
# server cannot start here.
set -euo pipefail
program=$1
pitch_tool=$2

for tool in xvfb-run xdotool pulseaudio pactl parec; do
    command -v "$tool" >/dev/null || { echo "missing $tool"; exit 77; }
done

if [ -z "${VINTROPE_E2E_INSIDE_X:-}" ]; then
    VINTROPE_E2E_INSIDE_X=1 exec xvfb-run -a -s '-screen 0 1024x768x24' "$0" "$@"
fi

work=$(mktemp -d)
pids=()
cleanup() {
    # The note clicked is unsaved, so SIGTERM would only bring up the unsaved-changes question.
    [ -z "${program_pid:-}" ] || kill -KILL "$program_pid" 2>/dev/null || true
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/null_sink_server.sh"
start_null_sink_server "$work" || { echo "PulseAudio did not start"; exit 77; }
pids+=("$null_sink_server_pid")

unset QT_QPA_PLATFORM
"$program" &
program_pid=$!
window=$(xdotool search --sync --onlyvisible --name '^Vintrope$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
# The sound loads after the first paint; give it time before the click.
sleep 2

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
