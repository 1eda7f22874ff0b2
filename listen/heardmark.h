// Where the note being heard stands in the chart the grid shows: the cell a click would enter it
// from, when that chart is shown; nothing when the note is on another chart or on none.
#pragma once

#include "notation/cellforpitch.h"

#include <QPoint>
#include <optional>

class StringGrid;

namespace listen {

// The grid cell (x the column, y the row) of `cell` in the chart `grid` shows, in `keyMode`.
std::optional<QPoint> shownCell(
    const StringGrid &grid, const notation::Cell &cell, notation::KeyMode keyMode);

} // namespace listen
