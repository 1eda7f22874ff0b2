#!/usr/bin/env python3
"""The import tried on real files that this project did not write, as a musician would judge it.

The table: MuseScore 3's demo scores, written out by MuseScore itself as MIDI, MusicXML and .mxl
at run time from the installed package, and abcmidi's ABC examples, converted by abc2midi as the
import converts them. In every file of the table the melody is the first part (the first staff
of a piano, the first voice of an ABC tune), as a musician reading the score would call it.

The reference line of a melody is written out by this rule, from a reading independent of the
program's readers: the MusicXML's first voice of the part (Python's own XML reading) for the
MuseScore scores, abc2midi's notes of the tune's first voice (read by mido) for ABC, where the
bar lines are the notes abc2midi accents as the first beat of a bar and a trill, which abc2midi
plays as a run of quick notes swapping with the note above, is its written note held; then
  - of notes starting together, the top one; each note cut off by the next;
  - the eighths counted from each bar line;
  - of the starts nearest one eighth (halfway between two, the later), the one nearest the eighth
    itself;
  - each kept note as long as to the next one's start or its own end, at least an eighth.

Figures, over the table:
  melody picked right: the files whose melody is offered first;
  melody match: the reference's notes (pitch and length) found in order in the import's line
    of the melody offered first (the longest common subsequence), as a share of all of them;
  plain notes in the first key: the plain notes of the key offered first against the most any
    key offers, summed over the table.

Usage: tune_table.py PROBE WORKDIR [--rows] (PROBE is bench's import_probe)."""
import json
import math
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET
import zipfile

import mido

DEMOS = "/usr/share/mscore3-3.2/demos"
ABC_EXAMPLES = "/usr/share/doc/abcmidi/examples"
MUSESCORE_PIECES = ["Brassed_Up", "Dynamic_Strings", "Fugue_1", "Reunion", "Unclaimed_Gift"]
ABC_TUNES = ["araber", "baym_rebin", "boys", "coleraine", "daramud", "dergasn"]


def reference_line(notes, ticks_per_quarter, bar_lines):
    """The rule above: notes as (pitch, start, end) in ticks, bar lines as ticks."""
    notes = sorted(notes, key=lambda n: (n[1], -n[0]))
    single = []
    for pitch, start, end in notes:
        if single and single[-1][1] == start:
            continue
        if single:
            single[-1][2] = min(single[-1][2], start)
        single.append([pitch, start, end])
    eighth = ticks_per_quarter / 2
    bars = sorted(set([0] + [b for b in bar_lines if b > 0]))
    firsts = [0]
    for a, b in zip(bars, bars[1:]):
        firsts.append(firsts[-1] + max(1, math.floor((b - a) / eighth + 0.5)))

    def nearest(tick):
        i = max(k for k, b in enumerate(bars) if b <= tick) if tick >= 0 else 0
        index = math.floor((tick - bars[i]) / eighth + 0.5)
        off = abs(tick - (bars[i] + index * eighth))
        if i + 1 < len(bars):
            index = min(index, firsts[i + 1] - firsts[i] - 1)
            off = abs(tick - (bars[i] + index * eighth))
            if bars[i + 1] - tick <= off:
                return firsts[i + 1], bars[i + 1] - tick
        return firsts[i] + index, off

    kept = {}
    for pitch, start, end in single:
        index, off = nearest(start)
        if index not in kept or off < kept[index][0]:
            kept[index] = (off, pitch, end)
    order = sorted(kept)
    line = []
    for k, index in enumerate(order):
        _, pitch, end = kept[index]
        stop = max(nearest(end)[0], index + 1)
        if k + 1 < len(order):
            stop = min(stop, order[k + 1])
        line.append((pitch, stop - index))
    return line


def musicxml_reference(path):
    """The first part's first voice of a MusicXML file, with its measures as bar lines."""
    root = ET.parse(path).getroot()
    part = root.find("part")
    ticks = 960  # per quarter
    divisions = 1
    transpose = 0
    now = 0
    notes, bars = [], []
    tied = {}
    for measure in part.findall("measure"):
        bars.append(now)
        start_of_last = now
        for item in measure:
            if item.tag == "attributes":
                if item.find("divisions") is not None:
                    divisions = int(item.find("divisions").text)
                t = item.find("transpose")
                if t is not None:
                    transpose = int(t.findtext("chromatic", "0")) + 12 * int(
                        t.findtext("octave-change", "0"))
            elif item.tag == "backup":
                now -= int(item.findtext("duration")) * ticks // divisions
            elif item.tag == "forward":
                now += int(item.findtext("duration")) * ticks // divisions
            elif item.tag == "note":
                if item.find("grace") is not None or item.find("cue") is not None:
                    continue
                length = int(item.findtext("duration", "0")) * ticks // divisions
                chord = item.find("chord") is not None
                start = start_of_last if chord else now
                if not chord:
                    start_of_last = now
                    now += length
                if item.findtext("voice", "1") != "1" or item.find("pitch") is None:
                    continue
                p = item.find("pitch")
                step = "C D EF G A B".index(p.findtext("step"))
                pitch = 12 * (int(p.findtext("octave")) + 1) + step + int(
                    float(p.findtext("alter", "0"))) + transpose
                ties = [t.get("type") for t in item.findall("tie")]
                if "stop" in ties and pitch in tied:
                    note = tied.pop(pitch)
                    note[2] = start + length
                else:
                    note = [pitch, start, start + length]
                    notes.append(note)
                if "start" in ties:
                    tied[pitch] = note
    return reference_line([tuple(n) for n in notes], ticks, bars)


def written_trills(notes, ticks_per_quarter):
    """abc2midi plays a trill (T) as a run of notes quicker than a sixteenth, swapping between
    the written note and the one above: the run is the written note, held."""
    quick = ticks_per_quarter * 3 / 16
    out, i = [], 0
    while i < len(notes):
        j = i
        while (j + 1 < len(notes) and notes[j + 1][1] - notes[j][1] < quick
               and 0 < abs(notes[j + 1][0] - notes[j][0]) <= 2
               and (j == i or notes[j + 1][0] == notes[j - 1][0])):
            j += 1
        if j - i >= 3:
            out.append((min(notes[i][0], notes[i + 1][0]), notes[i][1], notes[j][2], notes[i][3]))
            i = j + 1
        else:
            out.append(notes[i])
            i += 1
    return out


def abc_reference(midi_path):
    """abc2midi's first track holding notes, its accented notes taken as the bar lines."""
    midi = mido.MidiFile(midi_path)
    for track in midi.tracks:
        now, sounding, notes = 0, {}, []
        for message in track:
            now += message.time
            if message.type == "note_on" and message.velocity > 0:
                sounding[message.note] = (now, message.velocity)
            elif message.type in ("note_on", "note_off") and message.note in sounding:
                start, velocity = sounding.pop(message.note)
                notes.append((message.note, start, now, velocity))
        if notes:
            notes.sort(key=lambda n: (n[1], -n[0]))
            loudest = max(n[3] for n in notes)
            notes = written_trills(notes, midi.ticks_per_beat)
            bars = [n[1] for n in notes if n[3] == loudest]
            return reference_line([n[:3] for n in notes], midi.ticks_per_beat, bars)
    return []


def common_in_order(reference, line):
    """The length of the longest common subsequence."""
    previous = [0] * (len(line) + 1)
    for a in reference:
        current = [0]
        for j, b in enumerate(line):
            current.append(previous[j] + 1 if a == b else max(previous[j + 1], current[j]))
        previous = current
    return previous[-1]


def table(work):
    """Rows of (label, file, reference)."""
    rows = []
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    for piece in MUSESCORE_PIECES:
        source = next((os.path.join(DEMOS, piece + e) for e in (".mscx", ".mscz")
                       if os.path.exists(os.path.join(DEMOS, piece + e))), None)
        if source is None:
            continue
        files = {}
        for suffix in ("musicxml", "mxl", "mid"):
            target = os.path.join(work, piece + "." + suffix)
            if not os.path.exists(target):
                subprocess.run(["mscore3", "-o", target, source], env=env, capture_output=True,
                               timeout=120)
            if os.path.exists(target):
                files[suffix] = target
        if "musicxml" not in files:
            continue
        reference = musicxml_reference(files["musicxml"])
        for suffix, path in files.items():
            rows.append((piece + "." + suffix, path, reference))
    for tune in ABC_TUNES:
        path = os.path.join(ABC_EXAMPLES, tune + ".abc")
        if not os.path.exists(path):
            continue
        with open(path, encoding="latin-1") as text:
            number = re.search(r"^X:\s*(\d+)", text.read(), re.M).group(1)
        target = os.path.join(work, tune + ".mid")
        subprocess.run(["abc2midi", path, number, "-NGUI", "-o", target, "-NGRA"],
                       capture_output=True, timeout=60)
        if os.path.exists(target):
            rows.append((tune + ".abc", target, abc_reference(target)))
    return rows


def main():
    probe, work = sys.argv[1], sys.argv[2]
    show_rows = "--rows" in sys.argv
    os.makedirs(work, exist_ok=True)
    picked = files = found = wanted = first_plain = most_plain = 0
    for label, path, reference in table(work):
        result = json.loads(subprocess.run([probe, path], capture_output=True, text=True,
                                           check=True).stdout)
        files += 1
        if "error" in result or not result.get("melodies"):
            print(f"  {label}: {result.get('error', 'no melody')}", file=sys.stderr)
            wanted += len(reference)
            continue
        right = result["guess"] == result["fileOrder"][0]
        picked += right
        line = [tuple(step) for step in result["steps"] if step[0] >= 0]
        common = common_in_order(reference, line)
        found += common
        wanted += len(reference)
        first_plain += result["firstPlain"]
        most_plain += result["mostPlain"]
        if show_rows:
            print(f"  {label}: melody {'right' if right else 'WRONG: ' + result['guess']}, "
                  f"match {common}/{len(reference)} ({100 * common / max(1, len(reference)):.1f} %), "
                  f"plain {result['firstPlain']}/{result['mostPlain']} at {result['firstShift']:+d}",
                  file=sys.stderr)
    print(f"import: melody picked right          {100 * picked / max(1, files):6.1f} %"
          f"  ({picked} of {files} files; target 100 %)")
    print(f"import: melody match                 {100 * found / max(1, wanted):6.1f} %"
          f"  ({found} of {wanted} reference notes; target >= 95 %)")
    print(f"import: plain notes in the first key {first_plain / max(1, most_plain):6.3f}"
          f"    ({first_plain} of {most_plain}; target >= 0.98)")


if __name__ == "__main__":
    main()
