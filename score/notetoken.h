// The note token a chart cell stands for: " ド(４:ふ)", a space, the note, then the hole number
// and the row label in parentheses.
#pragma once

#include <QString>

class StringGrid;

namespace score {

// The token of note cell (column, row), read from the grid; empty for a header cell, a cell
// outside the chart, or a technique cell that holds no note.
QString noteToken(const StringGrid &grid, int column, int row);

} // namespace score
