// Puts a chart into the chart grid, and keeps the key mode in the caption of the key-mode button.
//
// The grid's cells are the only copy of the chart in use, and the button's caption the only
// record of the key mode: it names the mode one would switch to, so "Minor" means the major key.
#pragma once

#include <QString>

class QAbstractButton;
class StringGrid;
struct ChartTable;

namespace charts {

inline const QString captionInMajorKey = QStringLiteral("Minor");
inline const QString captionInMinorKey = QStringLiteral("Major");

// Replaces all cells, column by column; the grid's current cell stays where it is.
void writeChart(StringGrid &grid, const ChartTable &chart);

void showMajorChart(StringGrid &grid, QAbstractButton &keyModeButton);
void showMinorChart(StringGrid &grid, QAbstractButton &keyModeButton);
void showBendChart(StringGrid &grid);
void showOverChart(StringGrid &grid);

} // namespace charts
