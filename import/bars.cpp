#include "import/bars.h"

#include <algorithm>

namespace imports {

namespace {

qint64 barTicksOf(int beats, int beatType, int ticksPerQuarter)
{
    return std::max<qint64>(1, qint64(beats) * 4 * ticksPerQuarter / beatType);
}

qint64 barsIn(qint64 ticks, qint64 barTicks)
{
    return (ticks + barTicks - 1) / barTicks; // a bar cut short by the next signature counts
}

} // namespace

BarNumbers::BarNumbers(const QList<TimeSignature> &signatures, int ticksPerQuarter)
{
    m_stretches.append({ 0, barTicksOf(4, 4, ticksPerQuarter), 1 });
    for (const TimeSignature &signature : signatures) {
        const Stretch &last = m_stretches.last();
        const qint64 start = std::max<qint64>(0, signature.tick);
        const Stretch next { start,
            barTicksOf(signature.beats, signature.beatType, ticksPerQuarter),
            last.firstBar + barsIn(start - last.start, last.barTicks) };
        if (start == last.start)
            m_stretches.last() = { start, next.barTicks, last.firstBar };
        else
            m_stretches.append(next);
    }
}

int BarNumbers::barAt(qint64 tick) const
{
    const auto after = std::upper_bound(m_stretches.cbegin(), m_stretches.cend(), tick,
        [](qint64 t, const Stretch &stretch) { return t < stretch.start; });
    const Stretch &stretch = after == m_stretches.cbegin() ? m_stretches.first() : *(after - 1);
    return int(stretch.firstBar + std::max<qint64>(0, tick - stretch.start) / stretch.barTicks);
}

} // namespace imports
