#!/usr/bin/env bash
# Plays a performance with known faults into a microphone of the test's own while the real program
# practises its score, and checks the verdicts by the marks' colours in the score: a
# PulseAudio server with the null sink "mic", whose monitor is the default source, and the program
# on a virtual X server, driven with real clicks. The score is entered from the chart and read
# back through the copy-all button and the X clipboard, the marks from a screenshot.
#
# Usage: practice_e2e.sh PROGRAM RENDER_PHRASE
# Skips (77) only when a tool is missing or the server cannot start here.
set -euo pipefail
program=$1
render_phrase=$2

source "$(dirname "$0")/heard_program.sh"
hear_program_setup "xclip pacat import convert" "$@"
pactl load-module module-null-sink sink_name=mic >/dev/null
pactl set-default-source mic.monitor

# At tempo 100, the 再生 menu's at start, a quarter is 600 ms. The player plays the third note on
# the next hole and leaves out the fourth.
written=' ド(４:ふ)-- レ(４:す)-- ミ(５:ふ)-- ソ(６:ふ)-- ミ(５:ふ)--'
played=' ド(４:ふ)-- レ(４:す)-- ソ(６:ふ)-- 休-- ミ(５:ふ)--'
"$render_phrase" "$played" 100 "$work/played.raw"

start_program "$program"
source "$(dirname "$0")/practised_score.sh"

for cell in "4 1" "4 2" "5 1" "6 1" "5 1"; do
    click_cell $cell
    click_quarter
done
entered=$(score)
[ "$entered" = "$written" ] || { printf 'entered\n%s\nexpected\n%s\n' "$entered" "$written"; exit 1; }

# 再生 > 練習: the eighth item of the menu while neither reason's item shows. Its count-in is a
# bar, 2.4 s; the rendering starts with a second of silence, so it is played 1.4 s after the
# click, give or take what the clicks take: practice follows a player who comes in a little late.
xdotool mousemove --window "$window" 247 8 click 1
sleep 0.5
xdotool mousemove --window "$window" 288 162 click 1
sleep 1.2
pacat -d mic --raw --format=s16le --rate=44100 --channels=1 "$work/played.raw"
# The passage ends a beat after its last note, and the result dialog comes up beside the window,
# the pass in its table; Enter closes it, as it closes a message box.
sleep 2
xdotool search --onlyvisible --name '^練習の結果$' >/dev/null || { echo "no result dialog"; exit 1; }
xdotool key Return
sleep 0.5
if xdotool search --onlyvisible --name '^練習の結果$' >/dev/null; then
    echo "Enter left the result dialog open"
    exit 1
fi
# The marks left the score as it was.
after=$(score)
[ "$after" = "$written" ] || { printf 'the score now holds\n%s\n' "$after"; exit 1; }
# A click below the text ends the selection copy-all made (moving the cursor changes nothing),
# and the marks show: the colours of the tokens, left to right along the score's line, read from
# a screenshot of the window, are its verdicts.
xdotool mousemove --window "$window" 300 200 click 1
sleep 0.5
marks=$(marks)
echo "the tokens are marked: $marks"
case $marks in
"right right wrong wrong right" | "close close wrong wrong close" | "right close wrong wrong right" | \
    "close right wrong wrong close" | "right right wrong wrong close" | "close close wrong wrong right" | \
    "right close wrong wrong close" | "close right wrong wrong right") ;;
*) echo "expected the third and fourth notes wrong, the others on their cells"; exit 1 ;;
esac
kill -0 "$program_pid" || { echo "the program has gone"; exit 1; }
