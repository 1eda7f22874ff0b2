#!/usr/bin/env bash
# Opens the save dialog five times in a row in the real program on a real X server, each time
# closing it with Escape, and fails when a dialog takes more than 3 s to appear: a hang check, far
# above the tenth of a second a dialog takes. The user's configuration folder holds the lock file
# that a Qt program killed while writing its settings leaves behind, which made every dialog after
# the first wait for it.
set -euo pipefail
program=$1

for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "missing $tool"; exit 77; }
done

if [ -z "${VINTROPE_E2E_INSIDE_X:-}" ]; then
    VINTROPE_E2E_INSIDE_X=1 exec xvfb-run -a -s '-screen 0 1024x768x24' "$0" "$@"
fi

home=$(mktemp -d)
mkdir -p "$home/.config"
: >"$home/.config/QtProject.conf.lock"
unset QT_QPA_PLATFORM XDG_CONFIG_HOME
HOME=$home "$program" &
pid=$!
# The score holds an unsaved note: SIGTERM would only bring up the unsaved-changes question.
trap 'kill -KILL $pid 2>/dev/null || true; rm -rf "$home"' EXIT

window=$(xdotool search --sync --onlyvisible --name '^Vintrope$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
panel=$((HEIGHT - 80))
# A note, so the score has changes, then the save button at (168, 28) of the button panel.
xdotool mousemove --window "$window" $((2 + 4 * 29 + 14)) $((panel + 2 + 24 + 12)) click 1

# The first visible window of the program other than the main window, if any.
dialog() { xdotool search --onlyvisible --pid "$pid" --name '.' 2>/dev/null | grep -vx "$window" | head -n 1 || true; }
now() { date +%s%N; }

for attempt in 1 2 3 4 5; do
    start=$(now)
    xdotool mousemove --window "$window" $((337 + 168 + 24)) $((panel + 28 + 11)) click 1
    shown=
    while [ -z "$shown" ]; do
        [ $(($(now) - start)) -le 3000000000 ] || { echo "dialog $attempt did not appear within 3 s"; exit 1; }
        sleep 0.05
        shown=$(dialog)
    done
    echo "dialog $attempt appeared after $((($(now) - start) / 1000000)) ms"
    # Escape goes to the focused window, as a typed key does; a dialog that has just appeared may
    # not have the focus yet, so the key is pressed again until the dialog goes.
    start=$(now)
    while [ -n "$(dialog)" ]; do
        [ $(($(now) - start)) -le 3000000000 ] || { echo "dialog $attempt did not close on Escape"; exit 1; }
        xdotool key Escape
        sleep 0.2
    done
done
[ ! -e "$home/.config/QtProject.conf" ] || { echo "the dialogs wrote a settings file"; exit 1; }
