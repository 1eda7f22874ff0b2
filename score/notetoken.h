// The note token a chart cell stands for, built from the cell, its hole header and its row label
// (notation/notetoken.h writes it).
#pragma once

#include <QString>

class StringGrid;

namespace score {

// The token of note cell (column, row), read from the grid; empty for a header cell, a cell
// outside the chart, or a technique cell that holds no note.
QString noteToken(const StringGrid &grid, int column, int row);

} // namespace score
