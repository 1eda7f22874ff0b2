// The key-mode menu and the Over and Bend buttons: which chart the grid shows next.
//
// The state is read back from the controls every time: the key mode from the caption of the
// key-mode button, and the technique chart in view from the blow-row label in cell (0,1). A
// key-mode switch records itself in the score with a mode line, added before the chart changes.
#pragma once

class Memo;
class QAbstractButton;
class StringGrid;

namespace charts {

void switchToMajor(StringGrid &grid, QAbstractButton &keyModeButton, Memo &score);
void switchToMinor(StringGrid &grid, QAbstractButton &keyModeButton, Memo &score);
// In the major key mode only: shows the over (bend) chart, or the major chart when it is shown.
void toggleOverChart(StringGrid &grid, QAbstractButton &keyModeButton);
void toggleBendChart(StringGrid &grid, QAbstractButton &keyModeButton);

} // namespace charts
