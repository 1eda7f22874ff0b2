#include "charts/chartview.h"

#include "charts/charttables.h"
#include "controls/stringgrid.h"

#include <QAbstractButton>

namespace charts {

void writeChart(StringGrid &grid, const ChartTable &chart)
{
    for (int column = 0; column < columnCount; ++column) {
        for (int row = 0; row < rowCount; ++row)
            grid.setCell(column, row, cellText(chart, column, row));
    }
}

void showMajorChart(StringGrid &grid, QAbstractButton &keyModeButton)
{
    writeChart(grid, major);
    keyModeButton.setText(captionInMajorKey);
}

void showMinorChart(StringGrid &grid, QAbstractButton &keyModeButton)
{
    writeChart(grid, minor);
    keyModeButton.setText(captionInMinorKey);
}

void showBendChart(StringGrid &grid)
{
    writeChart(grid, bend);
}

void showOverChart(StringGrid &grid)
{
    writeChart(grid, over);
}

} // namespace charts
