#!/usr/bin/env bash
# Writes what is played, in the real program: a PulseAudio server of the test's own with a null
# sink named "mic" whose monitor is the default source, the built program on a virtual X server
# with 聴いて書く on, a phrase rendered by FluidSynth's own player from the harmonica of the
# soundfont and played into "mic", then the score copied with the copy-all button. Skips (77)
# only when a tool is missing or the server cannot start here.
set -euo pipefail
program=$1

for tool in xvfb-run xdotool xclip pulseaudio pactl paplay fluidsynth; do
    command -v "$tool" >/dev/null || { echo "missing $tool"; exit 77; }
done
/usr/bin/python3 -c 'import mido' 2>/dev/null || { echo "missing python3-mido"; exit 77; }
soundfont=/usr/share/sounds/sf2/FluidR3_GM.sf2
[ -f "$soundfont" ] || { echo "missing $soundfont"; exit 77; }

if [ -z "${VINTROPE_E2E_INSIDE_X:-}" ]; then
    VINTROPE_E2E_INSIDE_X=1 exec xvfb-run -a -s '-screen 0 1024x768x24' "$0" "$@"
fi

work=$(mktemp -d)
pids=()
cleanup() {
    # The score holds unsaved notes, so SIGTERM would only bring up the unsaved-changes question.
    [ -z "${program_pid:-}" ] || kill -KILL "$program_pid" 2>/dev/null || true
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The phrase at tempo 100, the 再生 menu's at start: C5, D5 quarters, E5 an eighth and an eighth's
# rest, G5 a half, G4 and C5 quarters, after a second and more of silence.
/usr/bin/python3 - "$work/phrase.mid" <<'PY'
import sys, mido
song = mido.MidiFile(ticks_per_beat=480)
track = mido.MidiTrack()
song.tracks.append(track)
track.append(mido.MetaMessage('set_tempo', tempo=600000))
track.append(mido.Message('program_change', program=22))
wait = 960
for key, eighths, rest in [(72, 2, 0), (74, 2, 0), (76, 1, 1), (79, 4, 0), (67, 2, 0), (72, 2, 0)]:
    track.append(mido.Message('note_on', note=key, velocity=100, time=wait))
    track.append(mido.Message('note_off', note=key, velocity=0, time=240 * eighths))
    wait = 240 * rest
song.save(sys.argv[1])
PY
fluidsynth -ni -q -F "$work/phrase.wav" -r 44100 "$soundfont" "$work/phrase.mid" >/dev/null 2>&1
expected=$' ド(４:ふ)-- レ(４:す)-- ミ(５:ふ)- 休- ソ(６:ふ)----\n ソ(３:ふ)-- ド(４:ふ)--'

source "$(dirname "$0")/null_sink_server.sh"
start_null_sink_server "$work" || { echo "PulseAudio did not start"; exit 77; }
pids+=("$null_sink_server_pid")
pactl load-module module-null-sink sink_name=mic >/dev/null
pactl set-default-source mic.monitor

unset QT_QPA_PLATFORM
"$program" &
program_pid=$!
window=$(xdotool search --sync --onlyvisible --name '^Vintrope$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
sleep 2

# The 再生 menu's title, and 聴いて書く under it: the seventh item, both reasons' items hidden.
play_menu() { xdotool mousemove --window "$window" 247 8 click 1; sleep 0.5; }
listen_item() { xdotool mousemove --window "$window" 288 140 click 1; }
play_menu
listen_item
# Listening loads libpulse and aubio at its first start.
sleep 2
paplay -d mic "$work/phrase.wav"
sleep 1
play_menu
listen_item
# The last note's length comes a moment after listening ends.
sleep 1.5

panel=$((HEIGHT - 80))
xdotool mousemove --window "$window" $((337 + 60 + 24)) $((panel + 52 + 11)) click 1
sleep 0.5
copied=$(xclip -o -selection clipboard | tr -d '\r')
if [ "$copied" != "$expected" ]; then
    printf 'the score holds\n%s\nexpected\n%s\n' "$copied" "$expected"
    exit 1
fi
printf 'the score holds\n%s\n' "$copied"
