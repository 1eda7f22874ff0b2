// Limits on what one file can make the score: a note, a rest or a gap can last no longer than
// longestQuarters, far longer than any tune holds one, and the score an import writes no more
// than largestImportedScore bytes. A file of a few bytes can say a note lasts a billion beats;
// the score writes each eighth as a dash, so without a limit such a file fills the memory.
#pragma once

#include "import/importedtune.h"
#include "import/melodyline.h"

namespace imports {

constexpr qint64 largestImportedScore = 8 * 1024 * 1024; // Shift-JIS bytes

struct LimitedMelody {
    ImportedTune tune; // the tune with the one melody
    int lengthsCut = 0; // the notes and rests cut to longestQuarters
};

// The tune with only its melody numbered `melody`, each note and each rest before or between its
// notes (as melodyLine() makes them) cut to longestQuarters. What follows a rest that was cut
// comes earlier by what was cut, its time signatures with it; where the bar at the rest's start
// is of a whole number of ticks, whole bars are cut, so the bars after it keep their beats.
LimitedMelody limitedMelody(const ImportedTune &tune, int melody);

// The most Shift-JIS bytes the score of the line can take once its notes are placed and entered,
// whatever key they are placed in, counting its line breaks; the title is not counted.
qint64 largestScoreBytes(const MelodyLine &line);

// "長すぎる音や休みを… (3 か所)", for the message saying what the import changed; empty when
// nothing was cut.
QString lengthsCutMessage(int lengthsCut);

// Why a tune whose score would be larger than largestImportedScore is not imported.
QString scoreTooLargeMessage();

} // namespace imports
