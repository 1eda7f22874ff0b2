// What the Play command plays: the notes of the selection, or with no selection those from the
// start of the cursor's line to the end of the score, with the reader's problems among them.
// The key mode in force is read from the lines above.
#pragma once

#include "notation/scorereader.h"

class Memo;

namespace sound {

notation::ScoreReading playRange(const Memo &memo);

// "読めない音符: <word> (行 N)", the line counted from 1.
QString problemMessage(const notation::ReadProblem &problem);

} // namespace sound
