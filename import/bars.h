// The bar a tick falls in, counted from 1, from a tune's time signatures: each signature starts a
// bar at its tick and holds until the next; before the first, and with none at all, bars are of
// 4/4.
#pragma once

#include "import/importedtune.h"

#include <QList>

namespace imports {

class BarNumbers {
public:
    BarNumbers(const QList<TimeSignature> &signatures, int ticksPerQuarter);
    int barAt(qint64 tick) const;

private:
    struct Stretch {
        qint64 start = 0; // tick at which its signature starts
        qint64 barTicks = 0;
        qint64 firstBar = 1; // number of the bar starting at start
    };
    QList<Stretch> m_stretches;
};

} // namespace imports
