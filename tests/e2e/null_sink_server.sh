# Sourced by the scripts that listen to the program: starts a PulseAudio server of their own
# with one null sink, "null", whose monitor parec records.
#
# start_null_sink_server DIR [OPTION...]: the server's socket and runtime files go in DIR, and what
# it logs in DIR/pulseaudio.log; the options go to pulseaudio (bench/run gives -vvvv, so that the
# log names each stream that runs dry). Exports PULSE_SERVER so that every client started after it
# meets this server, and sets null_sink_server_pid. Returns 1, with the server's log on stderr,
# when it does not start.
#
# Without the default script no module suspends the idle sink, which would make the first note
# after a quiet spell come late.
start_null_sink_server() {
    local dir=$1
    shift
    export XDG_RUNTIME_DIR=$dir PULSE_RUNTIME_PATH=$dir/pulse PULSE_SERVER=unix:$dir/native
    pulseaudio -n --daemonize=no --exit-idle-time=-1 "$@" \
        -L "module-null-sink sink_name=null" \
        -L "module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
        >"$dir/pulseaudio.log" 2>&1 &
    null_sink_server_pid=$!
    for _ in $(seq 50); do
        pactl info >/dev/null 2>&1 && break
        sleep 0.1
    done
    if ! pactl info >/dev/null 2>&1; then
        cat "$dir/pulseaudio.log" >&2
        kill "$null_sink_server_pid" 2>/dev/null || true
        return 1
    fi
    pactl set-default-sink null
}
