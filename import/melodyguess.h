// Which of a tune's melodies carries the tune, as a musician reading the file would guess it.
// Band arrangements give their guitar strums, bass lines and left hands more notes than the
// tune, so the count of notes says little. The guess weighs what the file tells:
// - the names of the track or part and of its instrument: "Melody", "Solo", "Lead", "Voice",
//   "Vocal", "Soprano" and the instruments that carry tunes (flute, violin, trumpet, ...) for;
//   "Bass", "Accomp", "Chords", "Rhythm", "Pad", "Left", "Drums" and their like against;
// - the General MIDI program: leads, reeds, pipes, solo strings and the harmonica for; guitars,
//   basses, pads, ensembles and sound effects against;
// - the register: a melody sits above its accompaniment;
// - how chordal it is (notes struck together) and how much its notes overlap (held chords,
//   pads, a pedal), both against;
// - a part that plays few notes beside the others (a fill, a count-in) against, strongly.
// Drums and melodies without notes are never guessed.
#pragma once

#include "import/importedtune.h"

#include <QList>

namespace imports {

// The melody to offer first; -1 when every melody is drums or holds no notes.
int likeliestMelody(const QList<ImportedMelody> &melodies);

} // namespace imports
