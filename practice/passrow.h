// One pass of a practice as the record keeps it: when it ended, how fast it went and how it went.
#pragma once

#include "practice/result.h"

#include <QDateTime>

namespace practice {

struct PassRow {
    QDateTime at; // when the pass ended, in local time
    int speedPercent; // its speed, as a share of the 再生 tempo (100: the tempo itself)
    Result result; // the notes judged in it, summed up as the result dialog shows them
};

} // namespace practice
