#!/usr/bin/env bash
# Ends the real program with SIGTERM and SIGHUP on a real X server. With nothing unsaved it must
# exit at once and cleanly, leaving nothing of its own in its temporary folder (the file dialogs'
# private state lives there while it runs). With a note entered and not saved it must ask the
# unsaved-changes question instead of ending: Cancel keeps it running, No then ends it.
set -euo pipefail
program=$1

for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "missing $tool"; exit 77; }
done

if [ -z "${VINTROPE_E2E_INSIDE_X:-}" ]; then
    VINTROPE_E2E_INSIDE_X=1 exec xvfb-run -a -s '-screen 0 1024x768x24' "$0" "$@"
fi

source "$(dirname "$0")/scratch_home.sh"

now() { date +%s%N; }
fail() { echo "FAIL: $*"; exit 1; }

start_program() {
    "$program" &
    pid=$!
    window=$(xdotool search --sync --onlyvisible --pid "$pid" --name '^Vintrope$' | head -n 1)
    ls -d "$TMPDIR"/vintrope-* >/dev/null 2>&1 || fail "no dialog state folder in $TMPDIR"
}

# Waits up to 5 s for the program to end and checks it exited with 0 and left nothing behind.
expect_clean_exit() {
    local start status
    start=$(now)
    while kill -0 "$pid" 2>/dev/null; do
        [ $(($(now) - start)) -le 5000000000 ] || fail "still running 5 s after $1"
        sleep 0.05
    done
    status=0
    wait "$pid" || status=$?
    pid=
    [ "$status" -eq 0 ] || fail "exit status $status after $1"
    echo "ended $((($(now) - start) / 1000000)) ms after $1"
    # Other libraries keep files of their own there; the program's folders are named after it.
    leftover=$(cd "$TMPDIR" && ls -d vintrope-* 2>/dev/null || true)
    [ -z "$leftover" ] || fail "left behind after $1: $leftover"
}

# The first visible window of the program other than the main window, if any. (Names are not
# matched: xdotool's patterns do not take Japanese in every locale.)
dialog() { xdotool search --onlyvisible --pid "$pid" --name '.' 2>/dev/null | grep -vx "$window" | head -n 1 || true; }

# Presses a key until the question box goes. Keys go to the focused window, as typed ones do, and
# with no window manager a window has the focus once it is clicked: the box is clicked in its
# corner, away from its buttons.
answer() {
    local start box
    start=$(now)
    box=$(question "$1")
    xdotool mousemove --window "$box" 3 3 click 1
    while [ -n "$(dialog)" ]; do
        [ $(($(now) - start)) -le 5000000000 ] || fail "the question did not take $1"
        xdotool key "$1"
        sleep 0.2
    done
}

# The program's question box, once it is shown.
question() {
    local start shown=
    start=$(now)
    while [ -z "$shown" ]; do
        [ $(($(now) - start)) -le 5000000000 ] || fail "no question to answer with $1"
        sleep 0.05
        shown=$(dialog)
    done
    echo "$shown"
}

for signal in TERM HUP; do
    start_program
    kill -$signal "$pid"
    expect_clean_exit "SIG$signal with nothing unsaved"
done

start_program
eval "$(xdotool getwindowgeometry --shell "$window")"
# A note, so the score has unsaved changes: hole 4 blow of the chart at the panel's left.
xdotool mousemove --window "$window" $((2 + 4 * 29 + 14)) $((HEIGHT - 80 + 2 + 24 + 12)) click 1
sleep 0.3
kill -TERM "$pid"
answer Escape
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the program ended after Cancel"
[ -n "$(xdotool search --onlyvisible --pid "$pid" --name '^Vintrope$' 2>/dev/null)" ] \
    || fail "the window is gone after Cancel"
echo "Cancel kept the program running"
kill -HUP "$pid"
answer alt+n
expect_clean_exit "SIGHUP with a note unsaved, answered No"
