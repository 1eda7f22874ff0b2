// One melody of a tune made into a line of single notes and rests counted in eighth notes, as a
// harmonica plays it and the score writes it:
// - of the notes that start together (a chord), the highest is kept;
// - a note that starts cuts off the one still sounding;
// - each start is placed on the nearest eighth, and the note lasts to the next note's start or
//   to its own end, whichever comes first (at least an eighth); the gap after it, when an eighth
//   or more, is a rest, so the bars never drift from the file's;
// - a note whose start falls on the same eighth as the one before it is merged into that one.
// A gap before the first note is a rest too, so the first bar stays where the file has it.
// The counts of chords reduced and notes merged are for the message that tells the user what
// the import changed.
#pragma once

#include "import/importedtune.h"

#include <QList>

namespace imports {

constexpr int restPitch = -1;

struct MelodyStep {
    int pitch = restPitch; // MIDI note number, or restPitch
    int eighths = 1;
    int bar = 1; // the bar it starts in, counted from 1
    bool operator==(const MelodyStep &) const = default;
};

struct MelodyLine {
    QList<MelodyStep> steps;
    int chordsReduced = 0; // places where notes started together and only the highest was kept
    int notesMerged = 0; // notes that started on the same eighth as the note before
};

MelodyLine melodyLine(const ImportedTune &tune, const ImportedMelody &melody);

// The melody to offer first: the one with the most notes outside the drum channel, the first of
// those with as many; -1 when every melody is drums or holds no notes.
int likeliestMelody(const QList<ImportedMelody> &melodies);

} // namespace imports
