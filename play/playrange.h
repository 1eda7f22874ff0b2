// What the Play command plays: the notes and rests of the selection, or with no selection those
// from the start of the cursor's line to the end of the score, with the reader's problems among
// them.
// The key mode in force is read from the lines above.
#pragma once

#include "notation/scorereader.h"

#include <optional>

class Memo;
class Progress;

namespace play {

// Tells `progress` of the lines read; nothing when it was cancelled.
std::optional<notation::ScoreReading> playRange(const Memo &memo, Progress &progress);
// How many lines playRange() goes through: those of the score down to the range's last.
int playRangeLines(const Memo &memo);

// "読めない音符: <word> (行 N)", the line counted from 1.
QString problemMessage(const notation::ReadProblem &problem);

} // namespace play
