// The notes of a passage as the player is to play them: each note's key as it sounds on the
// harmonica in use, and when it starts, counted from the passage's first beat at the tempo.
#pragma once

#include "notation/cellforpitch.h"
#include "notation/scorereader.h"

#include <QList>
#include <QString>

namespace practice {

struct WrittenNote {
    int key = 0; // MIDI note number as the harmonica in use sounds it
    double onsetMs = 0; // from the passage's first beat
    double lengthMs = 0;
    notation::TextSpan span; // the token in the score
    notation::Cell cell; // the hole, the row and the chart the token names
    notation::KeyMode keyMode = notation::KeyMode::Major;
};

// The notes of `reading`, rests keeping their time, at `tempo` quarter notes a minute on a
// harmonica `semitones` from C.
QList<WrittenNote> writtenNotes(const notation::ScoreReading &reading, int tempo, int semitones);

// The cell as a player names it, "３ すB": the hole in full-width digits and the row label.
QString cellName(const notation::Cell &cell);

// Milliseconds in an eighth note at `tempo` quarter notes a minute.
double eighthMs(int tempo);

} // namespace practice
