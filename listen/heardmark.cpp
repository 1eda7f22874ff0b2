/*
 * Finds where a harmonica cell sits in the grid, but only when the grid currently shows the chart
 * that the cell belongs to.
 */
#include "listen/heardmark.h"

#include "controls/stringgrid.h"
#include "notation/chart.h"

namespace listen {

namespace {

notation::Chart chartOf(const notation::Cell &cell, notation::KeyMode keyMode)
{
    switch (cell.technique) {
    case notation::Technique::Bend:
        return notation::Chart::Bend;
    case notation::Technique::Over:
        return notation::Chart::Over;
    case notation::Technique::None:
        break;
    }
    // A plain note belongs to the chart of the key mode; a bend or an overblow belongs to its own
    // chart whatever the mode.
    return keyMode == notation::KeyMode::Minor ? notation::Chart::Minor : notation::Chart::Major;
}

} // namespace

std::optional<QPoint> shownCell(
    const StringGrid &grid, const notation::Cell &cell, notation::KeyMode keyMode)
{
    // The two top-left header cells name the chart shown, and a mismatch means the cell is not on
    // screen.
    if (notation::chartFromLabels(grid.cell(0, 0), grid.cell(0, 1)) != chartOf(cell, keyMode))
        return std::nullopt;
    // Row 0 holds headers, so the search starts at row 1. The first row whose label has the cell's
    // breath wins, and the hole number is the column.
    for (int row = 1; row < grid.rowCount(); ++row) {
        const std::optional<notation::RowLabel> label = notation::readRowLabel(grid.cell(0, row));
        if (label && label->breath == cell.breath && cell.hole < grid.columnCount())
            return QPoint(cell.hole, row);
    }
    return std::nullopt;
}

} // namespace listen
