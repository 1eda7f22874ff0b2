// Puts a chart into the chart grid, and keeps the key mode in the caption of the key-mode button.
//
// The grid's cells are the only copy of the chart in use, and the button's caption the only
// record of the key mode (notation/keymode.h says how the caption names it).
#pragma once

class QAbstractButton;
class StringGrid;

namespace notation {
struct ChartTable;
}

namespace charts {

// Replaces all cells, column by column; the grid's current cell stays where it is.
void writeChart(StringGrid &grid, const notation::ChartTable &chart);

void showMajorChart(StringGrid &grid, QAbstractButton &keyModeButton);
void showMinorChart(StringGrid &grid, QAbstractButton &keyModeButton);
void showBendChart(StringGrid &grid);
void showOverChart(StringGrid &grid);

} // namespace charts
