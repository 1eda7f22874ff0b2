#!/usr/bin/env bash
# まねして吹く with the real program: it plays the score's line on its own harmonica, then hears it
# played back. The program plays into the null sink "mic" itself, whose monitor is the default
# source, so the microphone hears the program's own line as well as the player's answer: the line
# must leave no mark, and the answer, played with a fault, must be judged by itself. The program
# runs on a virtual X server, driven with real clicks; the marks are read from screenshots.
#
# Usage: call_response_e2e.sh PROGRAM RENDER_PHRASE
# Skips (77) only when a tool is missing or the server cannot start here.
set -euo pipefail
program=$1
render_phrase=$2

source "$(dirname "$0")/heard_program.sh"
hear_program_setup "xclip pacat import convert" "$@"
pactl load-module module-null-sink sink_name=mic >/dev/null
pactl set-default-source mic.monitor
pactl set-default-sink mic

# At tempo 100, the 再生 menu's at start, a quarter is 600 ms and the count-in a bar, 2.4 s. The
# player answers the second note on the wrong hole.
written=' ド(４:ふ)-- レ(４:す)-- ミ(５:ふ)--'
played=' ド(４:ふ)-- ソ(６:ふ)-- ミ(５:ふ)--'
"$render_phrase" "$played" 100 "$work/played.raw"

start_program "$program"
source "$(dirname "$0")/practised_score.sh"

for cell in "4 1" "4 2" "5 1"; do
    click_cell $cell
    click_quarter
done
entered=$(score)
[ "$entered" = "$written" ] || { printf 'entered\n%s\nexpected\n%s\n' "$entered" "$written"; exit 1; }
# A click below the text ends the selection copy-all made.
xdotool mousemove --window "$window" 300 200 click 1
sleep 0.3

# 再生 > まねして吹く, the thirteenth item of the menu while neither reason's item shows, then
# 再生 > 練習, the eighth.
xdotool mousemove --window "$window" 247 8 click 1
sleep 0.5
xdotool mousemove --window "$window" 288 272 click 1
sleep 0.5
xdotool mousemove --window "$window" 247 8 click 1
sleep 0.5
xdotool mousemove --window "$window" 288 162 click 1
# The call: a bar of count-in, then the line, 1.8 s, on the program's harmonica into "mic". In
# the response's count-in, what the microphone heard of it has left no mark.
sleep 4.8
during=$(marks)
echo "after the program's line the tokens are marked: ${during:-nothing}"
[ -z "$during" ] || { echo "the program's own line was judged"; exit 1; }
# The answer, in time for the response's first beat 6.6 s after the click; the rendering starts
# with a second of silence.
sleep 0.3
pacat -d mic --raw --format=s16le --rate=44100 --channels=1 "$work/played.raw"
# The response is judged half-way through the next count-in, 9.6 s after the click; then Escape
# ends the practice, and OK closes the result box.
sleep 1.8
xdotool key Escape
sleep 0.5
xdotool key Return
sleep 0.5
after=$(marks)
echo "after the answer the tokens are marked: $after"
case $after in
"right wrong right" | "close wrong right" | "right wrong close" | "close wrong close") ;;
*) echo "expected the answer's second note wrong, the others on their cells"; exit 1 ;;
esac
now=$(score)
[ "$now" = "$written" ] || { printf 'the score now holds\n%s\n' "$now"; exit 1; }
kill -0 "$program_pid" || { echo "the program has gone"; exit 1; }
