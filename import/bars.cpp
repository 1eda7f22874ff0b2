/*
 * Splits a tune into stretches, each the span one time signature holds, with the bar number and
 * grid eighth at its start. Each query finds the stretch holding its tick or eighth by binary
 * search and counts on from that start. The stretches must stay in tick order for those searches
 * to hold, so the signatures must come sorted by tick.
 */
#include "import/bars.h"

#include <algorithm>
#include <limits>

namespace imports {

namespace {

// Ticks per bar, beats × 4 × ticksPerQuarter / beatType (3/4 at 480 gives 1440). It is at least 1,
// so the later divisions by barTicks never divide by zero.
qint64 barTicksOf(int beats, int beatType, int ticksPerQuarter)
{
    return std::max<qint64>(1, qint64(beats) * 4 * ticksPerQuarter / beatType);
}

qint64 barsIn(qint64 ticks, qint64 barTicks)
{
    return (ticks + barTicks - 1) / barTicks; // a bar cut short by the next signature counts
}

} // namespace

TimeSignature meterOf(const QList<TimeSignature> &signatures, qint64 lastTick)
{
    // The default 4/4 answers an empty list. longestTicks starts at -1 so the first signature is
    // always taken, and only a strictly longer span replaces it, so of equal spans the earlier
    // wins. E.g. 3/16 at 0 and 4/4 at 360, up to 7680: 360 ticks against 7320, so 4/4.
    TimeSignature longest;
    qint64 longestTicks = -1;
    for (qsizetype i = 0; i < signatures.size(); ++i) {
        const qint64 end = i + 1 < signatures.size()
            ? signatures.at(i + 1).tick
            : std::max(lastTick, signatures.at(i).tick + 1);
        if (end - signatures.at(i).tick > longestTicks) {
            longestTicks = end - signatures.at(i).tick;
            longest = signatures.at(i);
        }
    }
    return longest;
}

BarGrid::BarGrid(const QList<TimeSignature> &signatures, int ticksPerQuarter)
    : m_ticksPerQuarter(std::max(1, ticksPerQuarter))
{
    m_stretches.append({ 0, barTicksOf(4, 4, m_ticksPerQuarter), 1, 0 });
    for (const TimeSignature &signature : signatures) {
        const Stretch &last = m_stretches.last();
        const qint64 start = std::max<qint64>(0, signature.tick);
        const qint64 barTicks
            = barTicksOf(signature.beats, std::max(1, signature.beatType), m_ticksPerQuarter);
        // A signature at the last stretch's tick replaces that stretch's bar length rather than
        // adding an empty stretch: one at tick 0 replaces the default 4/4, and of two at one tick
        // the later holds.
        if (start == last.start) {
            m_stretches.last().barTicks = barTicks;
            continue;
        }
        // At least one eighth, so firstEighth rises from stretch to stretch and tickOf's search
        // and nearest's cap stay sound. E.g. at 480, a 3/16 pickup of 360 ticks rounds to 2
        // eighths and counts as one bar, so the next stretch starts bar 2 on eighth 2.
        const qint64 firstEighth
            = last.firstEighth + std::max<qint64>(1, eighthsIn(start - last.start));
        m_stretches.append({ start, barTicks,
            last.firstBar + barsIn(start - last.start, last.barTicks), firstEighth });
    }
}

const BarGrid::Stretch &BarGrid::stretchAt(qint64 tick) const
{
    const auto after = std::upper_bound(m_stretches.cbegin(), m_stretches.cend(), tick,
        [](qint64 t, const Stretch &stretch) { return t < stretch.start; });
    return after == m_stretches.cbegin() ? m_stretches.first() : *(after - 1);
}

qint64 BarGrid::eighthsIn(qint64 ticks) const
{
    // An eighth is half a quarter; halfway rounds up.
    return (4 * ticks + m_ticksPerQuarter) / (2 * qint64(m_ticksPerQuarter));
}

BarGrid::Nearest BarGrid::nearest(qint64 tick) const
{
    const auto after = std::upper_bound(m_stretches.cbegin(), m_stretches.cend(), tick,
        [](qint64 t, const Stretch &stretch) { return t < stretch.start; });
    const Stretch &stretch = after == m_stretches.cbegin() ? m_stretches.first() : *(after - 1);
    const qint64 into = std::max<qint64>(0, tick - stretch.start);
    qint64 eighth = eighthsIn(into);
    const qint64 next = after == m_stretches.cend() ? -1 : after->start;
    if (next >= 0) {
        // The stretch's own eighths end before the next bar line, which is the nearer eighth
        // for a tick just before it.
        eighth = std::min(eighth, after->firstEighth - stretch.firstEighth - 1);
    }
    Nearest found { stretch.firstEighth + eighth, std::abs(2 * into - eighth * m_ticksPerQuarter) };
    // Ties go to the next bar line. E.g. with the pickup above, tick 350 is 220 half ticks off
    // eighth 1 but 20 off the bar line, so it gets eighth 2.
    if (next >= 0 && 2 * (next - tick) <= found.halfTicksOff)
        found = { after->firstEighth, 2 * (next - tick) };
    return found;
}

qint64 BarGrid::eighthAt(qint64 tick) const
{
    return nearest(tick).eighth;
}

qint64 BarGrid::halfTicksOffBeat(qint64 tick) const
{
    return nearest(tick).halfTicksOff;
}

qint64 BarGrid::tickOf(qint64 eighth) const
{
    const auto after = std::upper_bound(m_stretches.cbegin(), m_stretches.cend(), eighth,
        [](qint64 e, const Stretch &stretch) { return e < stretch.firstEighth; });
    const Stretch &stretch = after == m_stretches.cbegin() ? m_stretches.first() : *(after - 1);
    return stretch.start
        + std::max<qint64>(0, eighth - stretch.firstEighth) * m_ticksPerQuarter / 2;
}

int BarGrid::barAt(qint64 tick) const
{
    const Stretch &stretch = stretchAt(tick);
    const qint64 bar
        = stretch.firstBar + std::max<qint64>(0, tick - stretch.start) / stretch.barTicks;
    return int(std::min<qint64>(bar, std::numeric_limits<int>::max()));
}

qint64 BarGrid::barStartEighth(qint64 tick) const
{
    const Stretch &stretch = stretchAt(tick);
    const qint64 into = std::max<qint64>(0, tick - stretch.start);
    return stretch.firstEighth + eighthsIn(into - into % stretch.barTicks);
}

} // namespace imports
