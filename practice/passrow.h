// One pass of a practice as its record keeps it: when it ended, the speed it went at as a share of
// the tempo, and the result of its notes.
#pragma once

#include "practice/result.h"

#include <QDateTime>

namespace practice {

struct PassRow {
    QDateTime at;
    int speedPercent;
    Result result;
};

} // namespace practice
