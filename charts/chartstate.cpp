/*
 * Reads the shown chart from the labels in cells (0,0) and (0,1), and the key mode from the
 * button's caption.
 */
#include "charts/chartstate.h"

#include "controls/stringgrid.h"

#include <QAbstractButton>

namespace charts {

notation::Chart shownChart(const StringGrid &grid)
{
    return notation::chartFromLabels(grid.cell(0, 0), grid.cell(0, 1));
}

std::optional<notation::KeyMode> keyMode(const QAbstractButton &keyModeButton)
{
    return notation::keyModeFromCaption(keyModeButton.text());
}

} // namespace charts
