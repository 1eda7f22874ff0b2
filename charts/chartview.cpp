/*
 * Copies notation's chart tables into the grid; the major and minor views also set the key-mode
 * button's caption, which later calls read back as the key mode, while bend and over leave it.
 */
#include "charts/chartview.h"

#include "controls/stringgrid.h"
#include "notation/charttables.h"
#include "notation/keymode.h"

#include <QAbstractButton>

namespace charts {

using notation::KeyMode;

void writeChart(StringGrid &grid, const notation::ChartTable &chart)
{
    // Every cell the table defines is rewritten, so none of the previous chart stays.
    for (int column = 0; column < notation::columnCount; ++column) {
        for (int row = 0; row < notation::rowCount; ++row)
            grid.setCell(column, row, notation::cellText(chart, column, row));
    }
}

void showMajorChart(StringGrid &grid, QAbstractButton &keyModeButton)
{
    writeChart(grid, notation::major);
    keyModeButton.setText(notation::keyModeCaption(KeyMode::Major));
}

void showMinorChart(StringGrid &grid, QAbstractButton &keyModeButton)
{
    writeChart(grid, notation::minor);
    keyModeButton.setText(notation::keyModeCaption(KeyMode::Minor));
}

void showBendChart(StringGrid &grid)
{
    writeChart(grid, notation::bend);
}

void showOverChart(StringGrid &grid)
{
    writeChart(grid, notation::over);
}

} // namespace charts
