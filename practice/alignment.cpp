/*
 * Keeps one column of cells per heard note. The cell at written index i holds the cheapest cost of
 * having passed i written notes, the step that reached it, and the latest match's offset, so
 * timing follows each path. add() builds the next column in a band around the previous column's
 * cheapest cell. best() picks an end in the last column, charging misses for written notes whose
 * time has gone by, and walks back through the stored steps.
 */
#include "practice/alignment.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace practice {

namespace {

constexpr double unreachable = std::numeric_limits<double>::infinity();
// The band of written notes each column holds, behind and ahead of the best place before it.
constexpr int behind = 6;
constexpr int ahead = 16;
// A match whose onset is this many beats or more off the match before costs no more.
constexpr double mostBeatsOff = 0.7;
// A written note is missed once this many beats have gone by since its time with nothing heard
// for it.
constexpr double missedAfterBeats = 1;

} // namespace

const OnlineAlignment::Cell *OnlineAlignment::Column::at(int i) const
{
    // Indexes outside the band, and unreachable cells, read as null, so callers need not check
    // bounds.
    if (i < lo || i >= lo + int(cells.size()) || cells[std::size_t(i - lo)].cost == unreachable)
        return nullptr;
    return &cells[std::size_t(i - lo)];
}

OnlineAlignment::OnlineAlignment(QList<Expected> written, double beatMs, AlignmentCosts costs)
    : m_written(std::move(written)), m_beatMs(beatMs), m_costs(costs)
{
    Column first;
    const int hi = std::min(int(m_written.size()), ahead);
    for (int i = 0; i <= hi; ++i)
        first.cells.push_back({ i * m_costs.miss, i == 0 ? Step::Start : Step::Miss, false, 0 });
    m_columns.push_back(std::move(first));
}

double OnlineAlignment::matchCost(int written, const Played &played, const Cell &before) const
{
    const Expected &expected = m_written[written];
    const double offset = played.onsetMs - expected.onsetMs;
    // After a match, the cost is the change in offset measured in beats, capped at 0.7. With a 500
    // ms beat, an offset going from 100 to 350 is 0.5 beat, costing 1.5. A first match pays for
    // its offset over a bar of 4 beats, capped at 1.
    const double timing = before.matched
        ? m_costs.timing * std::min(std::abs(offset - before.offsetMs) / m_beatMs, mostBeatsOff)
        : m_costs.firstTiming * std::min(std::abs(offset) / (4 * m_beatMs), 1.0);
    return (played.key == expected.key ? 0 : m_costs.wrongCell) + timing;
}

void OnlineAlignment::add(const Played &played)
{
    const Column &before = m_columns.back();
    // The band's centre is the cheapest cell, and on a tie the lowest index wins.
    int centre = before.lo;
    for (int i = before.lo; i < before.lo + int(before.cells.size()); ++i) {
        if (before.cells[std::size_t(i - before.lo)].cost
            < before.cells[std::size_t(centre - before.lo)].cost)
            centre = i;
    }
    Column column;
    // A centre of 10 gives a band from 4 to 26, capped at the written count.
    column.lo = std::max(0, centre - behind);
    const int hi = std::min(int(m_written.size()), centre + ahead);
    for (int i = column.lo; i <= hi; ++i) {
        Cell cell { unreachable, Step::Start, false, 0 };
        // The same written index from the column before: the new heard note is an extra.
        if (const Cell *same = before.at(i))
            cell = { same->cost + m_costs.extra, Step::Extra, same->matched, same->offsetMs };
        if (const Cell *diagonal = i > 0 ? before.at(i - 1) : nullptr) {
            // The diagonal: the new heard note matched to written note i-1.
            const double cost = diagonal->cost + matchCost(i - 1, played, *diagonal);
            if (cost < cell.cost)
                cell = { cost, Step::Match, true, played.onsetMs - m_written[i - 1].onsetMs };
        }
        // The cell above in this same column, with written note i-1 missed; this is why cells must
        // be filled in rising i.
        if (i > column.lo) {
            const Cell &above = column.cells.back();
            if (above.cost + m_costs.miss < cell.cost)
                cell = { above.cost + m_costs.miss, Step::Miss, above.matched, above.offsetMs };
        }
        column.cells.push_back(cell);
    }
    m_columns.push_back(std::move(column));
    m_played.append(played);
}

int OnlineAlignment::bestEnd(double nowMs) const
{
    const Column &last = m_columns.back();
    int end = last.lo;
    double lowest = unreachable;
    for (int i = last.lo; i < last.lo + int(last.cells.size()); ++i) {
        const Cell &cell = last.cells[std::size_t(i - last.lo)];
        if (cell.cost == unreachable)
            continue;
        // The written notes after this end whose time has gone by are missed.
        double cost = cell.cost;
        // Charges one miss for each consecutive written note from i whose time has gone by,
        // stopping at the first that has not.
        for (int k = i; k < m_written.size() && goneBy(k, cell, nowMs); ++k)
            cost += m_costs.miss;
        if (cost < lowest) {
            lowest = cost;
            end = i;
        }
    }
    return end;
}

double OnlineAlignment::latenessMs(double nowMs) const
{
    const Cell *end = m_columns.back().at(bestEnd(nowMs));
    return end && end->matched ? end->offsetMs : 0;
}

bool OnlineAlignment::goneBy(int written, const Cell &end, double nowMs) const
{
    // Before any note is heard nothing counts as missed, however much time has passed.
    if (m_played.isEmpty())
        return false;
    const double offset
        = end.matched ? end.offsetMs : m_played.front().onsetMs - m_written.front().onsetMs;
    // With a written onset of 2000, an offset of 300 and a 500 ms beat, the note is gone by after
    // 2800.
    return m_written[written].onsetMs + offset + missedAfterBeats * m_beatMs < nowMs;
}

OnlineAlignment::Best OnlineAlignment::best(double nowMs) const
{
    Best best;
    best.heardFor = QList<int>(m_written.size(), -1);
    const int end = bestEnd(nowMs);
    best.reached = end;
    int i = end;
    const Cell *atEnd = m_columns.back().at(end);
    // j walks back through the columns and i through the written notes. A Match records heard note
    // j-1 for written note i-1. The walk stops at the start cell or at a band edge.
    for (int j = int(m_columns.size()) - 1; j >= 0;) {
        const Cell *cell = m_columns[std::size_t(j)].at(i);
        if (!cell || cell->step == Step::Start)
            break;
        switch (cell->step) {
        case Step::Match:
            best.heardFor[i - 1] = j - 1;
            --i;
            --j;
            break;
        case Step::Extra:
            --j;
            break;
        case Step::Miss:
            --i;
            break;
        case Step::Start:
            break;
        }
    }
    // Written notes past the path's end whose time has gone by are counted as reached, and keep -1
    // as missed.
    while (atEnd && best.reached < m_written.size() && goneBy(best.reached, *atEnd, nowMs))
        ++best.reached;
    return best;
}

} // namespace practice
