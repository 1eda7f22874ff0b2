// One melody of a tune made into a line of single notes and rests counted in eighth notes, as a
// harmonica player would write it down:
// - of the notes that start together (a chord), the highest is kept;
// - a note that starts cuts off the one still sounding;
// - ornaments go: a trill or a shake (four or more notes quicker than sixteenths, swapping
//   between two pitches a tone or less apart) is the lower note held for the run's length, and
//   a note shorter than a sixteenth on the same eighth as a longer one (a grace note, the turn
//   of a roll) leaves the eighth to it;
// - the eighths are those of the bars (bars.h); where the file's notes sit off the grid of its
//   bar lines by the same part of an eighth (an ABC tune with a pickup of three sixteenths, which
//   abc2midi starts at tick 0), the bars start where the notes say;
// - of the notes that start nearest one eighth, the one nearest the eighth itself is kept and the
//   others, passing notes, are left out, their time going to the note before them;
// - a note lasts to the next note's start or to its own end, whichever comes first (at least an
//   eighth); the gap after it is a rest when an eighth or more, so the bars never drift from the
//   file's, except where the note ends off the eighths (by more than an eighth of one) and the
//   gap is shorter than the note: that is how a MIDI file plays a staccato, at about 60 % of the
//   note's length, while a note before a written rest sounds to within a tick of its end;
// - the line starts at the bar where the melody's first note is, however long the other parts
//   play before it; the rest before the note in that bar is kept.
// The counts of what was changed are for the message that tells the user.
#pragma once

#include "import/importedtune.h"

#include <QList>

namespace imports {

constexpr int restPitch = -1;

struct MelodyStep {
    int pitch = restPitch; // MIDI note number, or restPitch
    int eighths = 1;
    int bar = 1; // the bar it starts in, counted from 1, as the file counts them
    bool operator==(const MelodyStep &) const = default;
};

struct MelodyLine {
    QList<MelodyStep> steps;
    int chordsReduced = 0; // places where notes started together and only the highest was kept
    int notesMerged = 0; // passing notes left out: shorter than an eighth, off the eighth
    int ornaments = 0; // trills and grace notes taken out
    int triplets = 0; // triplets of eighths, which the grid of eighths cannot hold
    int firstBar = 1; // the bar the line starts in
    TimeSignature meter; // the one the melody is in (bars.h's meterOf)
};

MelodyLine melodyLine(const ImportedTune &tune, const ImportedMelody &melody);

} // namespace imports
