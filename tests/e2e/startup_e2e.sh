#!/usr/bin/env bash
# Starts the real program as a desktop would not: without a display, where it must say in one line
# that it needs a graphical desktop and end with status 1 (Qt alone aborts with a core dump), and
# after a copy of it was killed, where the next start must remove the folder the killed copy left
# in the temporary folder and keep its own.
set -euo pipefail
program=$1

for tool in xvfb-run xdotool xprop; do
    command -v "$tool" >/dev/null || { echo "missing $tool"; exit 77; }
done

fail() { echo "FAIL: $*"; exit 1; }
message='Vintrope needs a graphical desktop'

if [ -z "${VINTROPE_E2E_INSIDE_X:-}" ]; then
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    # No display at all, and a display named where no server listens.
    for case in "no display" "a display without a server"; do
        display=
        [ "$case" = "no display" ] || display=:$((900 + RANDOM % 90))
        status=0
        env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" TMPDIR="$scratch" \
            "$program" >"$scratch/out" 2>"$scratch/err" </dev/null || status=$?
        cat "$scratch/err"
        [ "$status" -eq 1 ] || fail "$case: exit status $status, not 1"
        grep -q "グラフィカルなデスクトップが必要です.* / $message" "$scratch/err" \
            || fail "$case: no line saying a graphical desktop is needed"
        [ ! -s "$scratch/out" ] || fail "$case: wrote to the standard output"
    done
    VINTROPE_E2E_INSIDE_X=1 exec xvfb-run -a -s '-screen 0 1024x768x24' "$0" "$@"
fi

source "$(dirname "$0")/scratch_home.sh"

folders() { (cd "$TMPDIR" && ls -d vintrope-* 2>/dev/null || true); }
count() { folders | wc -w; }

# Waits up to 30 s for the condition given as a command, or fails saying what did not happen.
wait_until() {
    local what=$1 start
    shift
    start=$(date +%s)
    until "$@"; do
        [ $(($(date +%s) - start)) -lt 30 ] || fail "$what; folders: $(folders)"
        sleep 0.1
    done
}

# Starts a copy and waits until its window is shown. The copy makes its own folder after the
# sweep, in the window's constructor, so the sweep is over by then.
start_program() {
    "$program" &
    pid=$!
    wait_until "no window from process $pid" window_of "$pid"
}
window_of() {
    local window
    for window in $(xdotool search --onlyvisible --name '^Vintrope$' 2>/dev/null); do
        xprop -id "$window" _NET_WM_PID | grep -q "= $1\$" && return 0
    done
    return 1
}
gone() { [ ! -e "$TMPDIR/$1" ]; }
has() { [ "$(count)" -eq "$1" ]; }

start_program
wait_until "no folder of the running copy" has 1
killed=$(folders)
[ -f "$TMPDIR/$killed/running.lock" ] || fail "$killed holds no lock file"
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
pid=
[ -d "$TMPDIR/$killed" ] || fail "the killed copy left no folder: nothing to sweep"

# A second copy is running while a third starts: the third must leave the second's folder alone.
start_program
first=$pid
wait_until "the next start left the killed copy's folder $killed" gone "$killed"
wait_until "no folder of the new copy" has 1
running=$(folders)
start_program
second=$pid
wait_until "no folder of the third copy" has 2
[ -d "$TMPDIR/$running" ] || fail "a new start removed the folder of a copy still running"

for copy in "$second" "$first"; do
    pid=$copy
    kill -TERM "$pid"
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
done
pid=
[ -z "$(folders)" ] || fail "left behind after a clean exit: $(folders)"
echo "the killed copy's $killed was swept; the running copies kept theirs"
