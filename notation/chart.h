// Which of the four charts the chart grid shows, told from its label cells alone: the grid holds
// no other record of it.
#pragma once

#include <QStringView>

namespace notation {

enum class Chart { Major, Minor, Bend, Over };

// The chart whose key label (cell (0,0)) and blow-row label (cell (0,1)) these are. The blow-row
// label tells the technique charts ("ふB", "ふO"), the key label the minor chart ("Mi"); any other
// labels are taken as the major chart.
Chart chartFromLabels(QStringView keyLabel, QStringView blowLabel);

} // namespace notation
