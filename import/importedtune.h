// What a MIDI or MusicXML file holds once read: its melodies, each a list of notes timed in the
// file's own ticks, with the tempo, the time signatures and the title. The readers fill it from
// bytes and never touch the disk; files/ opens the file, and the melody rule (melodyline.h) turns
// one melody into steps of eighths.
#pragma once

#include <QList>
#include <QString>

namespace imports {

// Files larger than this are refused, as scores are; an .mxl's score may not unpack to more.
constexpr qsizetype maximumFileSize = 32 * 1024 * 1024;

// The longest a note, a rest or a gap may last once imported (import/lengthlimit.h cuts them):
// far longer than any tune holds one.
constexpr int longestQuarters = 256; // 64 bars of 4/4
constexpr int longestEighths = 2 * longestQuarters;

struct ImportedNote {
    int pitch = 0; // MIDI note number, as it sounds
    qint64 start = 0; // ticks from the start of the tune
    qint64 end = 0; // ticks; never before start
};

struct ImportedMelody {
    QString name; // the MIDI track's name or the MusicXML part's name; may be empty
    int track = 0; // the MIDI track or the MusicXML part, counted from 0
    int channel = -1; // the MIDI channel, 0 to 15; -1 in MusicXML
    bool drums = false; // MIDI channel 10 (9 counted from 0), which plays drums, not pitches
    int program = -1; // the first General MIDI program it plays, 0 to 127; -1 when none is set
    QString instrument; // MusicXML's instrument name, or the MIDI instrument name; may be empty
    QList<ImportedNote> notes; // in the order they start
};

struct TimeSignature {
    qint64 tick = 0;
    int beats = 4;
    int beatType = 4; // a power of two: 4 is a quarter note
    bool operator==(const TimeSignature &) const = default;
};

struct ImportedTune {
    int ticksPerQuarter = 480;
    double quarterNotesPerMinute = 120; // the first tempo; 120 when the file gives none
    QString title; // empty when the file names none
    QList<TimeSignature> timeSignatures; // in order of their ticks; empty means 4/4
    QList<ImportedMelody> melodies;
};

// A reader's answer: the tune, or a message for the user saying what is wrong with the file
// (the caller adds the file's name).
struct ImportReading {
    ImportedTune tune;
    QString error; // empty when the file was read
    bool cancelled = false; // the reading was called off; no tune and no error then
};

// How often a reader tells its progress (controls/progress.h): every this many events or XML
// tokens, each a few bytes, so that the window is seldom more than a few milliseconds away.
constexpr int eventsBetweenProgress = 4096;

} // namespace imports
