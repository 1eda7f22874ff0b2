// The bars of a tune and the grid of eighths its notes are placed on, from its time signatures:
// each signature starts a bar at its tick and holds until the next; before the first, and with
// none at all, bars are of 4/4. The eighths are counted from each bar line a signature starts,
// so a pickup of three sixteenths (a signature of its own, as MusicXML writes it) puts the
// bars after it on the grid, not half an eighth beside it. A stretch that is not whole eighths
// long takes up the nearest number of them.
#pragma once

#include "import/importedtune.h"

#include <QList>

namespace imports {

// The signature a tune is in: of its signatures the one in force longest up to lastTick (a
// pickup's, a cadenza's or an odd bar's is short); 4/4 when it has none.
TimeSignature meterOf(const QList<TimeSignature> &signatures, qint64 lastTick);

class BarGrid {
public:
    BarGrid(const QList<TimeSignature> &signatures, int ticksPerQuarter);

    // The grid's eighth nearest to a tick, counted from 0; halfway rounds up.
    qint64 eighthAt(qint64 tick) const;
    // How far a tick is from the grid's eighth nearest to it, in half ticks (a grid of an odd
    // number of ticks a quarter has eighths on half ticks).
    qint64 halfTicksOffBeat(qint64 tick) const;
    // The tick of a grid eighth (to the tick before, for eighths on half ticks).
    qint64 tickOf(qint64 eighth) const;
    // The bar a tick falls in, counted from 1.
    int barAt(qint64 tick) const;
    // The grid eighth on which the bar holding the tick starts.
    qint64 barStartEighth(qint64 tick) const;

private:
    struct Stretch {
        qint64 start = 0; // tick at which its signature starts
        qint64 barTicks = 0;
        qint64 firstBar = 1; // number of the bar starting at start
        qint64 firstEighth = 0; // the grid eighth at start
    };
    struct Nearest {
        qint64 eighth = 0;
        qint64 halfTicksOff = 0;
    };
    Nearest nearest(qint64 tick) const;
    const Stretch &stretchAt(qint64 tick) const;
    qint64 eighthsIn(qint64 ticks) const;

    int m_ticksPerQuarter = 480;
    QList<Stretch> m_stretches;
};

} // namespace imports
