#!/usr/bin/env bash
# Builds the .deb from an already built tree, unpacks it into a scratch root, checks the files it
# installs and the packages it depends on, then starts the unpacked program on a virtual X server
# and waits for its window under the class that the desktop entry names.
# Usage: deb_package.sh BUILD_DIR APP_ID SCRATCH_DIR. Exits 77 when a tool it needs is missing.
set -euo pipefail
build=$1 id=$2 scratch=$3

for tool in cpack dpkg dpkg-deb dpkg-shlibdeps appstreamcli python3 xvfb-run xauth xdotool xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/install-deps installs it)"
        exit 77
    fi
done

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$scratch"
mkdir -p "$scratch"
# With Ninja, cpack runs no build step of its own: it installs what the build tree already holds.
cpack --config "$build/CPackConfig.cmake" -B "$scratch/cpack" >"$scratch/cpack.log" 2>&1 \
    || { cat "$scratch/cpack.log"; fail "cpack could not build the package"; }
debs=("$scratch"/cpack/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    fail "cpack made no single .deb: ${debs[*]}"
fi
deb=${debs[0]}
echo "package: $(basename "$deb")"

[ "$(dpkg-deb -f "$deb" Package)" = vintrope ] || fail "the package is not named vintrope"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in fonts-ipafont-gothic qt6-translations-l10n fluid-soundfont-gm libfluidsynth3 \
    libqt6core6 libqt6gui6 libqt6widgets6 libzip4 libfftw3-single3; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Recommends: $recommends"
# Either sound server serves the PulseAudio clients the program talks to.
grep -Eq "(^|, )pulseaudio \| pipewire-pulse(,|$)" <<<"$recommends" \
    || fail "Recommends lacks pulseaudio | pipewire-pulse"
# ABC files are imported through abc2midi.
grep -Eq "(^|, )abcmidi(,|$)" <<<"$recommends" || fail "Recommends lacks abcmidi"

root=$scratch/root
dpkg -x "$deb" "$root"
desktop=usr/share/applications/$id.desktop
png=usr/share/icons/hicolor/32x32/apps/$id.png
svg=usr/share/icons/hicolor/scalable/apps/$id.svg
for file in usr/bin/vintrope "$desktop" "usr/share/metainfo/$id.metainfo.xml" "$png" "$svg"; do
    [ -f "$root/$file" ] || fail "the package does not install /$file"
done
[ -x "$root/usr/bin/vintrope" ] || fail "/usr/bin/vintrope is not executable"
# Listening's aubio module, where the program looks for it: beside it, under its lib folder.
modules=("$root"/usr/lib*/vintrope/libvintrope-aubio.so "$root"/usr/lib/*/vintrope/libvintrope-aubio.so)
[ -n "$(ls "${modules[@]}" 2>/dev/null)" ] || fail "the package does not install the aubio module"
# A PNG signature followed by an IHDR chunk of width 32 and height 32.
[ "$(od -An -tx1 -N24 "$root/$png" | tr -d ' \n')" \
    = 89504e470d0a1a0a0000000d494844520000002000000020 ] || fail "/$png is not a 32x32 PNG"
python3 -c 'import sys, xml.etree.ElementTree as tree
sys.exit(tree.parse(sys.argv[1]).getroot().tag != "{http://www.w3.org/2000/svg}svg")' \
    "$root/$svg" || fail "/$svg is not an SVG document"
grep -qx "Icon=$id" "$root/$desktop" || fail "the desktop entry does not name the icon $id"
# Checks the metainfo against the unpacked tree: its launchable must be the installed entry.
appstreamcli validate-tree --no-net "$root" || fail "the installed metainfo does not fit the tree"

wm_class=$(sed -n 's/^StartupWMClass=//p' "$root/$desktop")
[ -n "$wm_class" ] || fail "the desktop entry names no StartupWMClass"
runtime=$scratch/runtime
mkdir -m 700 "$runtime"
unset QT_QPA_PLATFORM
export XDG_RUNTIME_DIR=$runtime HOME=$scratch
# Inside the X server: start the program, wait for a visible window of its class, print that
# window's properties and stop the program.
# shellcheck disable=SC2016 # the inner script expands its own arguments
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    "$1" &
    pid=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --class "^$2\$" | head -n 1)
    [ -z "$window" ] || xprop -id "$window" WM_CLASS _NET_WM_NAME
    kill "$pid"
    wait "$pid"
    exit 0
' _ "$root/usr/bin/vintrope" "$wm_class" >"$scratch/window.txt" || true
cat "$scratch/window.txt"
# xdotool matches classes ignoring case; the task bar pairs them exactly.
grep -Eq "^WM_CLASS\(STRING\) = \"[^\"]*\", \"$wm_class\"$" "$scratch/window.txt" \
    || fail "no window of class $wm_class appeared"
grep -Fqx '_NET_WM_NAME(UTF8_STRING) = "Vintrope"' "$scratch/window.txt" \
    || fail "the window is not titled Vintrope"
