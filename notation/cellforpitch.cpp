#include "notation/cellforpitch.h"

#include "notation/charttables.h"
#include "notation/notetoken.h"
#include "notation/pitch.h"

#include <QList>
#include <array>
#include <cstdlib>
#include <initializer_list>

namespace notation {

namespace {

constexpr int holeCount = 10;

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
        m_cells.at(std::size_t(pitch)).append(Cell { hole, label.breath, label.technique, token });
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

} // namespace

std::optional<Cell> cellForPitch(int pitch, KeyMode keyMode, std::optional<int> holeBefore)
{
    const QList<Cell> &cells = cellsFor(keyMode).at(pitch);
    if (cells.isEmpty())
        return std::nullopt;
    // Of the cells of the first chart that gives the pitch, the one nearer the hole before.
    const Cell *chosen = &cells.first();
    if (holeBefore) {
        for (const Cell &cell : cells) {
            if (cell.technique != chosen->technique)
                break;
            if (std::abs(cell.hole - *holeBefore) < std::abs(chosen->hole - *holeBefore))
                chosen = &cell;
        }
    }
    return *chosen;
}

} // namespace notation
