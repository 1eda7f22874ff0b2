#!/usr/bin/env bash
# Starts the built program on a real X server and drives it with real input events: finds the
# window, checks its client size, clicks the chart cell of hole 4 blow and the copy-all button,
# and reads the token back from the X clipboard.
set -euo pipefail
program=$1

for tool in xvfb-run xdotool xclip; do
    command -v "$tool" >/dev/null || { echo "missing $tool"; exit 77; }
done

if [ -z "${VINTROPE_E2E_INSIDE_X:-}" ]; then
    VINTROPE_E2E_INSIDE_X=1 exec xvfb-run -a -s '-screen 0 1024x768x24' "$0" "$@"
fi

unset QT_QPA_PLATFORM
"$program" &
pid=$!
# The score holds an unsaved note: SIGTERM would only bring up the unsaved-changes question.
trap 'kill -KILL $pid 2>/dev/null || true' EXIT

window=$(xdotool search --sync --onlyvisible --name '^Vintrope$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window $window: ${WIDTH}x${HEIGHT}"
# The menu bar sits inside the X window above the 560 x 360 client area.
[ "$WIDTH" -eq 560 ] || { echo "client width $WIDTH, expected 560"; exit 1; }
menu=$((HEIGHT - 360))
[ "$menu" -gt 10 ] && [ "$menu" -lt 60 ] || { echo "height $HEIGHT leaves no room for a 360-high client area under a menu bar"; exit 1; }

# The bottom panel is the last 80 pixels: the grid (2-pixel frame, 29 x 24 cells) at its left,
# the button panel from x = 337 with the copy-all button at (60, 52), 49 x 23.
panel=$((HEIGHT - 80))
xdotool mousemove --window "$window" $((2 + 4 * 29 + 14)) $((panel + 2 + 24 + 12)) click 1
xdotool mousemove --window "$window" $((337 + 60 + 24)) $((panel + 52 + 11)) click 1
sleep 0.5

copied=$(xclip -o -selection clipboard)
expected=' ド(４:ふ)'
if [ "$copied" != "$expected" ]; then
    echo "clipboard holds '$copied', expected '$expected'"
    exit 1
fi
echo "clipboard holds '$copied'"
