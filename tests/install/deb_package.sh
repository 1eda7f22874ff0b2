#!/usr/bin/env bash
# Builds the .deb from an already built tree, has lintian check it as Debian checks its own
# packages, unpacks it into a scratch root, checks the files it installs (the copyright file, the
# manual page, the changelog, the icons) and the packages it depends on, then starts the unpacked
# program on a virtual X server and waits for its window under the class that the desktop entry
# names.
# Usage: deb_package.sh BUILD_DIR APP_ID SCRATCH_DIR BUILD_TYPE SOURCE_DIR. Exits 77 when a tool
# it needs is missing.
set -euo pipefail
build=$1 id=$2 scratch=$3 build_type=$4 source=$5

for tool in cpack dpkg dpkg-deb dpkg-shlibdeps appstreamcli python3 xvfb-run xauth xdotool xprop \
    lintian man compare identify; do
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

# Every error and warning fails, and so does the hardening that lintian reports as information;
# fortified calls need an optimizing build, so a Debug build is let off that one.
status=0
lintian --pedantic -I --tag-display-limit 0 --fail-on error,warning "$deb" >"$scratch/lintian.txt" \
    2>&1 || status=$?
cat "$scratch/lintian.txt"
[ "$status" -eq 0 ] || fail "lintian reports errors or warnings, or could not check the package"
hardening='hardening-no-(relro|bindnow|pie|fortify-functions)'
[ "$build_type" != Debug ] || hardening='hardening-no-(relro|bindnow|pie)'
if grep -Eq "^I: [^ ]+ $hardening" "$scratch/lintian.txt"; then
    fail "lintian finds the program or its module built without Debian's hardening"
fi
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# libpulse0 is loaded at run time, like libfluidsynth3 and libzip4, so shlibdeps cannot see it.
for needed in fonts-ipafont-gothic qt6-translations-l10n fluid-soundfont-gm libfluidsynth3 \
    libpulse0 libqt6core6 libqt6gui6 libqt6widgets6 libzip4 libfftw3-single3; do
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
svg=usr/share/icons/hicolor/scalable/apps/$id.svg
doc=usr/share/doc/vintrope
man=usr/share/man/man1/vintrope.1.gz
for file in usr/bin/vintrope "$desktop" "usr/share/metainfo/$id.metainfo.xml" "$svg" \
    "$doc/copyright" "$doc/changelog.gz" "$man"; do
    [ -f "$root/$file" ] || fail "the package does not install /$file"
done
[ -x "$root/usr/bin/vintrope" ] || fail "/usr/bin/vintrope is not executable"
# Listening's aubio module, where the program looks for it: under its lib folder, beside bin/.
modules=("$root"/usr/lib*/vintrope/modules/libvintrope-aubio.so
    "$root"/usr/lib/*/vintrope/modules/libvintrope-aubio.so)
[ -n "$(ls "${modules[@]}" 2>/dev/null)" ] || fail "the package does not install the aubio module"

# The icon at each size a desktop's menus, docks and software centres ask for, each a PNG of that
# size; the 32x32 one is the window's own icon.
for size in 16 24 32 48 64 128 256; do
    png=usr/share/icons/hicolor/${size}x$size/apps/$id.png
    [ -f "$root/$png" ] || fail "the package does not install /$png"
    [ "$(identify -format '%m %wx%h' "$root/$png")" = "PNG ${size}x$size" ] \
        || fail "/$png is not a ${size}x$size PNG: $(identify "$root/$png")"
done
differing=$(compare -metric AE "$source/resources/vintrope.xpm" \
    "$root/usr/share/icons/hicolor/32x32/apps/$id.png" null: 2>&1 || true)
[ "$differing" = 0 ] || fail "the 32x32 icon is not the window icon: $differing pixels differ"
python3 -c 'import sys, xml.etree.ElementTree as tree
sys.exit(tree.parse(sys.argv[1]).getroot().tag != "{http://www.w3.org/2000/svg}svg")' \
    "$root/$svg" || fail "/$svg is not an SVG document"

# The copyright file in the machine-readable form, under the licence the metainfo names.
head -n 1 "$root/$doc/copyright" \
    | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || fail "/$doc/copyright is not in the machine-readable format"
licence=$(sed -n 's:.*<project_license>\(.*\)</project_license>.*:\1:p' \
    "$root/usr/share/metainfo/$id.metainfo.xml")
[ -n "$licence" ] || fail "the metainfo names no project_license"
grep -qx "Files: \*" "$root/$doc/copyright" || fail "/$doc/copyright covers no files"
grep -qx "License: $licence" "$root/$doc/copyright" \
    || fail "/$doc/copyright does not license the files under $licence"
# A GPL needs no copy of its own: Debian has one in common-licenses.
grep -q "/usr/share/common-licenses/GPL-3" \
    "$root/$doc/copyright" || fail "/$doc/copyright does not point to the licence's text"
# The changelog names the package's version.
zcat "$root/$doc/changelog.gz" | head -n 1 \
    | grep -q "^vintrope ($(dpkg-deb -f "$deb" Version)) " \
    || fail "/$doc/changelog.gz does not start with this version"

# The manual page, as man shows it: what the window does, that it takes no options, that it keeps
# nothing, and the packages the package recommends.
MANWIDTH=200 man -l "$root/$man" >"$scratch/man.page" 2>"$scratch/man.err" \
    || fail "man cannot show /$man: $(cat "$scratch/man.err")"
[ ! -s "$scratch/man.err" ] || fail "man warns about /$man: $(cat "$scratch/man.err")"
# Justified lines stretch the spaces between words.
tr -s ' ' <"$scratch/man.page" >"$scratch/man.txt"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES; do
    grep -qx "$section" "$scratch/man.page" || fail "the manual page has no $section section"
done
grep -q "takes no options" "$scratch/man.txt" || fail "the manual page does not say it takes no options"
grep -q "keeps nothing" "$scratch/man.txt" || fail "the manual page does not say it keeps nothing"
for recommended in $(tr ',|' '  ' <<<"$recommends"); do
    grep -qw "$recommended" "$scratch/man.txt" \
        || fail "the manual page does not name $recommended, which the package recommends"
done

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
