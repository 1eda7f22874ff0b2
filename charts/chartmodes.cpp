/*
 * Reads the key mode from the button and the shown chart from the grid through chartstate, and
 * redraws through chartview.
 */
#include "charts/chartmodes.h"

#include "charts/chartstate.h"
#include "charts/chartview.h"
#include "controls/memo.h"

#include <QAbstractButton>

namespace charts {

using notation::Chart;
using notation::KeyMode;

void switchToMajor(StringGrid &grid, QAbstractButton &keyModeButton, Memo &score)
{
    // This also returns before any chart is shown, when the mode is empty; the mode line is added
    // before the chart changes.
    if (keyMode(keyModeButton) != KeyMode::Minor)
        return;
    score.addLine(notation::modeLine(KeyMode::Major));
    showMajorChart(grid, keyModeButton);
}

void switchToMinor(StringGrid &grid, QAbstractButton &keyModeButton, Memo &score)
{
    if (keyMode(keyModeButton) != KeyMode::Major)
        return;
    score.addLine(notation::modeLine(KeyMode::Minor));
    showMinorChart(grid, keyModeButton);
}

void toggleOverChart(StringGrid &grid, QAbstractButton &keyModeButton)
{
    if (keyMode(keyModeButton) != KeyMode::Major)
        return;
    // A second press of the same toggle returns to the major chart; Over pressed while Bend shows
    // goes straight to Over.
    if (shownChart(grid) != Chart::Over)
        showOverChart(grid);
    else
        showMajorChart(grid, keyModeButton);
}

void toggleBendChart(StringGrid &grid, QAbstractButton &keyModeButton)
{
    if (keyMode(keyModeButton) != KeyMode::Major)
        return;
    if (shownChart(grid) != Chart::Bend)
        showBendChart(grid);
    else
        showMajorChart(grid, keyModeButton);
}

} // namespace charts
