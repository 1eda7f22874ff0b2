#include "charts/chartmodes.h"

#include "charts/chartview.h"
#include "controls/memo.h"
#include "controls/stringgrid.h"

#include <QAbstractButton>

namespace charts {

namespace {

void addModeLine(Memo &score, const QAbstractButton &keyModeButton)
{
    score.addLine(u"=== " + keyModeButton.text() + u" ===");
}

bool inMajorKey(const QAbstractButton &keyModeButton)
{
    return keyModeButton.text() == captionInMajorKey;
}

} // namespace

void switchToMajor(StringGrid &grid, QAbstractButton &keyModeButton, Memo &score)
{
    if (keyModeButton.text() != captionInMinorKey)
        return;
    addModeLine(score, keyModeButton);
    showMajorChart(grid, keyModeButton);
}

void switchToMinor(StringGrid &grid, QAbstractButton &keyModeButton, Memo &score)
{
    if (!inMajorKey(keyModeButton))
        return;
    addModeLine(score, keyModeButton);
    showMinorChart(grid, keyModeButton);
}

void toggleOverChart(StringGrid &grid, QAbstractButton &keyModeButton)
{
    if (!inMajorKey(keyModeButton))
        return;
    if (grid.cell(0, 1) != u"ふO")
        showOverChart(grid);
    else
        showMajorChart(grid, keyModeButton);
}

void toggleBendChart(StringGrid &grid, QAbstractButton &keyModeButton)
{
    if (!inMajorKey(keyModeButton))
        return;
    if (grid.cell(0, 1) != u"ふB")
        showBendChart(grid);
    else
        showMajorChart(grid, keyModeButton);
}

} // namespace charts
