#!/usr/bin/env bash
# Plays a rendered phrase into a microphone of the test's own and checks what the real program
# writes while 聴いて書く is on: a PulseAudio server with the null sink "mic", whose monitor is the
# default source, and the program on a virtual X server, driven through its menu with real keys.
# The score is read back through the copy-all button and the X clipboard.
#
# Usage: listen_e2e.sh PROGRAM RENDER_PHRASE CASE, CASE being
#   phrase       the phrase's tokens, lengths and rest come back as written;
#   noisy-phrase the same under a room's pink noise, 55 dB below full scale: the half note on 6
#                blow and the quarter on 3 blow legato after it, an octave lower, stay two notes;
#   no-source    the program's default source does not exist: listening turns itself off, and a
#                chart click still enters its token;
#   server-gone  the server is killed while listening: the program goes on, and a chart click
#                still enters its token.
# Skips (77) only when a tool is missing or the server cannot start here.
set -euo pipefail
program=$1
render_phrase=$2
case_name=$3

source "$(dirname "$0")/heard_program.sh"
hear_program_setup "xclip pacat" "$@"
pactl load-module module-null-sink sink_name=mic >/dev/null
pactl set-default-source mic.monitor
# libpulse takes PULSE_SOURCE for the default source of the program's streams.
[ "$case_name" != no-source ] || export PULSE_SOURCE=nowhere

# At tempo 100, the 再生 menu's at start: every length from an eighth to a half, a rest, the
# hole before choosing G4's cell, and a line that the 50-byte rule ends.
phrase=$' ド(４:ふ)-- レ(４:す)-- ミ(５:ふ)- 休- ソ(６:ふ)----\n ソ(３:ふ)-- ド(４:ふ)--'
noise=()
[ "$case_name" != noisy-phrase ] || noise=(55)
"$render_phrase" "$phrase" 100 "$work/phrase.raw" "${noise[@]}"

start_program "$program"

# 再生 > 聴いて書く, clicked: the seventh item of the menu while neither reason's item shows.
toggle_listening() {
    xdotool mousemove --window "$window" 247 8 click 1
    sleep 0.5
    xdotool mousemove --window "$window" 288 140 click 1
    sleep 0.3
}
# The bottom panel is the last 80 pixels: the grid (2-pixel frame, 29 x 24 cells) at its left,
# the copy-all button at (60, 52) of the button panel at x = 337.
panel=$((HEIGHT - 80))
click_hole_4_blow() {
    xdotool mousemove --window "$window" $((2 + 4 * 29 + 14)) $((panel + 2 + 24 + 12)) click 1
    sleep 0.3
}
score() {
    xdotool mousemove --window "$window" $((337 + 60 + 24)) $((panel + 52 + 11)) click 1
    sleep 0.5
    xclip -o -selection clipboard | tr -d '\r'
}
expect() {
    local got
    got=$(score)
    if [ "$got" != "$1" ]; then
        printf 'the score holds\n%s\nexpected\n%s\n' "$got" "$1"
        exit 1
    fi
    printf 'the score holds\n%s\n' "$got"
}

toggle_listening
# Listening loads libpulse and aubio at its first start.
sleep 2
case $case_name in
phrase | noisy-phrase)
    pacat -d mic --raw --format=s16le --rate=44100 --channels=1 "$work/phrase.raw"
    toggle_listening
    # The last note's length comes a moment after listening ends.
    sleep 1.5
    expect "$phrase"
    ;;
no-source)
    # Listening has turned itself off; the click's note is the only text.
    click_hole_4_blow
    expect ' ド(４:ふ)'
    ;;
server-gone)
    pacat -d mic --raw --format=s16le --rate=44100 --channels=1 "$work/phrase.raw" &
    sleep 1.5
    kill -KILL "$null_sink_server_pid"
    wait "$null_sink_server_pid" 2>/dev/null || true
    sleep 1
    click_hole_4_blow
    got=$(score)
    case $got in
    *' ド(４:ふ)') echo "score holds '$got'" ;;
    *) echo "score holds '$got', expected it to end in the click's note"; exit 1 ;;
    esac
    ;;
*)
    echo "unknown case $case_name"
    exit 2
    ;;
esac
kill -0 "$program_pid" || { echo "the program has gone"; exit 1; }
