/*
 * Reads a chart cell's token from the grid, using its column header and row label.
 */
#include "score/notetoken.h"

#include "controls/stringgrid.h"
#include "notation/charttables.h"
#include "notation/notetoken.h"

namespace score {

QString noteToken(const StringGrid &grid, int column, int row)
{
    // Row 0 and column 0 hold the headers, so only rows 1–2 and columns 1–10 are notes.
    if (row < 1 || row > 2 || column < 1 || column > 10)
        return {};
    const QString note = grid.cell(column, row);
    if (note == notation::blankCell)
        return {};
    return notation::noteToken(note, grid.cell(column, 0), grid.cell(0, row));
}

} // namespace score
