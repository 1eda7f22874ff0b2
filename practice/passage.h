// What a practice goes through: the whole score, or when text is selected, the whole lines the
// selection touches; the key mode in force is read from the lines above.
#pragma once

#include "notation/scorereader.h"

class Memo;

namespace practice {

notation::ScoreReading passage(const Memo &memo);
// Whether the lines passage() goes through hold nothing but spaces.
bool passageIsBlank(const Memo &memo);

} // namespace practice
