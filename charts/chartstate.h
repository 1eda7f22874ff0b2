// What the controls say about the charts: the chart the grid shows and the key mode the key-mode
// button's caption carries. Nothing is kept apart from the controls; each call reads them anew.
#pragma once

#include "notation/chart.h"
#include "notation/keymode.h"

#include <optional>

class QAbstractButton;
class StringGrid;

namespace charts {

notation::Chart shownChart(const StringGrid &grid);
// Nothing before the first chart is shown, while the button has its design caption.
std::optional<notation::KeyMode> keyMode(const QAbstractButton &keyModeButton);

} // namespace charts
