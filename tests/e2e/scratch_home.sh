# Sourced by the end-to-end scripts that start the real program as a user of its own: makes the
# folder $scratch, which the program takes as its home, temporary folder and runtime folder, and
# which goes with the program (whose process id the script keeps in $pid) when the script exits.
scratch=$(mktemp -d)
pid=
trap '[ -z "$pid" ] || kill -KILL $pid 2>/dev/null || true; rm -rf "$scratch"' EXIT
unset QT_QPA_PLATFORM
export TMPDIR=$scratch/tmp HOME=$scratch XDG_RUNTIME_DIR=$scratch/runtime
mkdir "$TMPDIR"
mkdir -m 700 "$XDG_RUNTIME_DIR"
