// What a practice goes through: the whole score, or when text is selected, the whole lines the
// selection touches; the key mode in force is read from the lines above.
#pragma once

#include "notation/scorereader.h"

class Memo;

namespace practice {

notation::ScoreReading passage(const Memo &memo);

} // namespace practice
