#include "notation/transposition.h"

#include "notation/charttables.h"
#include "notation/notetoken.h"
#include "notation/pitch.h"

#include <array>
#include <cstdlib>
#include <initializer_list>
#include <tuple>

namespace notation {

namespace {

constexpr int holeCount = 10;

struct Cell {
    Technique technique;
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
                for (int hole = 1; hole <= holeCount; ++hole) {
                    const QString note = cellText(*chart, hole, row);
                    add(rowLabel, hole, note, noteToken(note, cellText(*chart, hole, 0), label));
                }
            }
        }
    }
    const QList<Cell> &at(int pitch) const
    {
        static const QList<Cell> none;
        return pitch >= 0 && pitch < pitchCount ? m_cells.at(std::size_t(pitch)) : none;
    }

private:
    void add(RowLabel label, int hole, const QString &note, const QString &token)
    {
        const std::optional<NoteName> name = readNoteName(note);
        if (!name)
            return;
        const int pitch = nearestPitch(name->pitchClass, naturalPitch(hole, label.breath));
        m_cells.at(std::size_t(pitch)).append(Cell { label.technique, hole, token.sliced(1) });
    }

    static constexpr int pitchCount = 128; // MIDI note numbers 0 to 127
    std::array<QList<Cell>, pitchCount> m_cells;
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

// A shift of 0 keeps every note as it is written.
TranspositionCounts countAsWritten(const Passage &passage)
{
    TranspositionCounts counts;
    for (const NoteEvent &note : passage.notes)
        count(counts, note.technique);
    return counts;
}

// Calls moved(note, cell) for each note in turn with the cell it moves to, or null when no cell
// gives its new pitch. A note that cannot move stays on its hole for the note after it.
template<typename Moved>
void moveNotes(const Passage &passage, int shift, Moved moved)
{
    std::optional<int> holeBefore = passage.holeBefore;
    for (const NoteEvent &note : passage.notes) {
        const Cell *cell = chooseCell(cellsFor(note.keyMode).at(note.pitch + shift), holeBefore);
        holeBefore = cell ? cell->hole : note.hole;
        moved(note, cell);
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
    if (shift == 0) {
        result.counts = countAsWritten(passage);
        return result;
    }
    moveNotes(passage, shift, [&result](const NoteEvent &note, const Cell *cell) {
        if (cell) {
            result.changes.append(TokenChange { note.span, cell->token });
            count(result.counts, cell->technique);
            return;
        }
        ++result.counts.unplayable;
        if (!result.firstUnplayable)
            result.firstUnplayable = note.span;
    });
    return result;
}

TranspositionCounts countMoved(const Passage &passage, int shift)
{
    if (shift == 0)
        return countAsWritten(passage);
    TranspositionCounts counts;
    moveNotes(passage, shift, [&counts](const NoteEvent &, const Cell *cell) {
        if (cell)
            count(counts, cell->technique);
        else
            ++counts.unplayable;
    });
    return counts;
}

int bestShift(const Passage &passage)
{
    const auto cost = [&passage](int shift) {
        const TranspositionCounts counts = countMoved(passage, shift);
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
