#include "notation/transposition.h"

#include "notation/charttables.h"
#include "notation/notetoken.h"
#include "notation/pitch.h"

#include <QHash>
#include <cstdlib>
#include <initializer_list>
#include <tuple>

namespace notation {

namespace {

constexpr int holeCount = 10;

struct Cell {
    Technique technique;
    Breath breath;
    int hole;
    QString token; // as note entry writes it, without the leading space
};

// The cells of some charts by the pitch they sound, each pitch's cells in the order of the charts
// given, and within a chart the blow row before the draw row.
class CellsByPitch {
public:
    explicit CellsByPitch(std::initializer_list<const ChartTable *> charts)
    {
        for (const ChartTable *chart : charts) {
            for (int row = 1; row < rowCount; ++row) {
                const QString label = cellText(*chart, 0, row);
                const RowLabel rowLabel = *readRowLabel(label);
                for (int hole = 1; hole <= holeCount; ++hole)
                    add(rowLabel, hole, cellText(*chart, hole, row),
                        noteToken(cellText(*chart, hole, row), cellText(*chart, hole, 0), label));
            }
        }
    }
    QList<Cell> at(int pitch) const { return m_cells.value(pitch); }

private:
    void add(RowLabel label, int hole, const QString &note, const QString &token)
    {
        const std::optional<NoteName> name = readNoteName(note);
        if (!name)
            return;
        const int pitch = nearestPitch(name->pitchClass, naturalPitch(hole, label.breath));
        m_cells[pitch].append(Cell { label.technique, label.breath, hole, token.sliced(1) });
    }

    QHash<int, QList<Cell>> m_cells;
};

const CellsByPitch &cellsFor(KeyMode mode)
{
    static const CellsByPitch majorCells { &major, &bend, &over };
    static const CellsByPitch minorCells { &minor };
    return mode == KeyMode::Major ? majorCells : minorCells;
}

// Of the cells of the first chart that gives the pitch, the one whose hole is nearer the hole
// before; with no note before, or as near, the blow cell.
const Cell *chooseCell(const QList<Cell> &cells, std::optional<int> holeBefore)
{
    if (cells.isEmpty())
        return nullptr;
    const Cell *chosen = &cells.first();
    if (!holeBefore)
        return chosen;
    for (const Cell &cell : cells) {
        if (cell.technique != chosen->technique)
            break;
        if (std::abs(cell.hole - *holeBefore) < std::abs(chosen->hole - *holeBefore))
            chosen = &cell;
    }
    return chosen;
}

void count(TranspositionCounts &counts, Technique technique)
{
    switch (technique) {
    case Technique::None:
        ++counts.plain;
        break;
    case Technique::Bend:
        ++counts.bent;
        break;
    case Technique::Over:
        ++counts.over;
        break;
    }
}

} // namespace

Passage readPassage(QStringView text, int firstLine, int lastLine)
{
    Passage passage;
    for (const NoteEvent &note : parseScore(text).notes) {
        if (note.span.line < firstLine)
            passage.holeBefore = note.hole;
        else if (note.span.line <= lastLine)
            passage.notes.append(note);
        else
            break;
    }
    return passage;
}

Transposition transpose(const Passage &passage, int shift)
{
    Transposition result;
    std::optional<int> holeBefore = passage.holeBefore;
    for (const NoteEvent &note : passage.notes) {
        if (shift == 0) {
            count(result.counts, note.technique);
            continue;
        }
        const Cell *cell = chooseCell(cellsFor(note.keyMode).at(note.pitch + shift), holeBefore);
        if (!cell) {
            ++result.counts.unplayable;
            if (!result.firstUnplayable)
                result.firstUnplayable = note.span;
            holeBefore = note.hole;
            continue;
        }
        result.changes.append(TokenChange { note.span, cell->token });
        count(result.counts, cell->technique);
        holeBefore = cell->hole;
    }
    return result;
}

int bestShift(const Passage &passage)
{
    const auto cost = [&passage](int shift) {
        const TranspositionCounts counts = transpose(passage, shift).counts;
        return std::tuple(counts.unplayable, counts.over, counts.bent, std::abs(shift), shift < 0);
    };
    int best = 0;
    auto bestCost = cost(best);
    for (int shift = -maxShift; shift <= maxShift; ++shift) {
        const auto shiftCost = cost(shift);
        if (shiftCost < bestCost) {
            best = shift;
            bestCost = shiftCost;
        }
    }
    return best;
}

} // namespace notation
