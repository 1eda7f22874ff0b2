#!/usr/bin/env python3
"""Prints what mido reads from a MIDI file, as JSON: its format and ticks per quarter note, the
tempos (microseconds per quarter note), the program changes, every note as pitch, start and
length in ticks, in the order the notes start, the end of the longest track in ticks, each
track's name and the time signatures. Usage: midi_notes.py FILE"""
import json
import sys

import mido


def main():
    midi = mido.MidiFile(sys.argv[1])
    tempos, programs, notes, names, times = [], [], [], [], []
    end = 0
    for track in midi.tracks:
        now = 0
        sounding = {}
        for message in track:
            now += message.time
            if message.type == "set_tempo":
                tempos.append(message.tempo)
            elif message.type == "track_name":
                names.append(message.name)
            elif message.type == "time_signature":
                times.append([message.numerator, message.denominator])
            elif message.type == "program_change":
                programs.append(message.program)
            elif message.type == "note_on" and message.velocity > 0:
                sounding[message.note] = now
            elif message.type in ("note_off", "note_on") and message.note in sounding:
                start = sounding.pop(message.note)
                notes.append([message.note, start, now - start])
        end = max(end, now)
    notes.sort(key=lambda note: (note[1], note[0]))
    json.dump({"type": midi.type, "ticks_per_beat": midi.ticks_per_beat, "tempos": tempos,
               "programs": programs, "notes": notes, "end": end, "names": names,
               "times": times}, sys.stdout)


if __name__ == "__main__":
    main()
