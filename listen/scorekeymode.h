// The key mode in force at the end of the score, from its mode lines (notation/keymode.h), for a
// score that only grows at its end while it is asked: the lines are read once, each new line as
// it comes, so asking costs the same on a long score as on a short one.
#pragma once

#include "notation/keymode.h"

class Memo;

namespace listen {

class ScoreKeyMode {
public:
    // Reads back from the end of the score to its last mode line.
    explicit ScoreKeyMode(const Memo &memo);

    // The key mode at the end of the score now, reading the lines added (and the last line,
    // which may have grown) since the last call.
    notation::KeyMode atEnd();

private:
    const Memo &m_memo;
    notation::KeyMode m_mode = notation::KeyMode::Major;
    int m_linesRead = 0;
};

} // namespace listen
