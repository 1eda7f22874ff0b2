# Sourced by the end-to-end scripts that hear the real program through a PulseAudio server of
# their own (tests/e2e/null_sink_server.sh) on a virtual X server.
#
# hear_program_setup "TOOL..." ARG...: exits 77 when xvfb-run, xdotool, pulseaudio, pactl or one
# of TOOL is missing; runs the script again, with its ARGs, on a virtual X server; makes the
# folder $work and the list pids, whose processes, the program's and $work go when the script
# exits; and starts the server in $work (exit 77 when it cannot start here).
#
# start_program PROGRAM: starts it on the X server, sets program_pid, window and the window's
# geometry (X, Y, WIDTH, HEIGHT), and gives the sound, which loads after the first paint, time.
source "$(dirname "${BASH_SOURCE[0]}")/null_sink_server.sh"

hear_program_setup() {
    local tools=$1
    shift
    local tool
    for tool in xvfb-run xdotool pulseaudio pactl $tools; do
        command -v "$tool" >/dev/null || { echo "missing $tool"; exit 77; }
    done
    if [ -z "${VINTROPE_E2E_INSIDE_X:-}" ]; then
        VINTROPE_E2E_INSIDE_X=1 exec xvfb-run -a -s '-screen 0 1024x768x24' "$0" "$@"
    fi
    work=$(mktemp -d)
    pids=()
    trap hear_program_cleanup EXIT
    start_null_sink_server "$work" || { echo "PulseAudio did not start"; exit 77; }
    pids+=("$null_sink_server_pid")
}

hear_program_cleanup() {
    # What the program holds is unsaved, so SIGTERM would only bring up the unsaved-changes
    # question.
    [ -z "${program_pid:-}" ] || kill -KILL "$program_pid" 2>/dev/null || true
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}

start_program() {
    unset QT_QPA_PLATFORM
    "$1" &
    program_pid=$!
    window=$(xdotool search --sync --onlyvisible --name '^Vintrope$' | head -n 1)
    eval "$(xdotool getwindowgeometry --shell "$window")"
    sleep 2
}
