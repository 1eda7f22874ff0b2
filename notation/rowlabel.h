// The row labels of the charts, as a token repeats them: "ふ" for the blow row and "す" for the
// draw row, followed by "B" on the bend chart and "O" on the over chart.
#pragma once

#include <QStringView>
#include <optional>

namespace notation {

enum class Breath { Blow, Draw };
enum class Technique { None, Bend, Over };

struct RowLabel {
    Breath breath;
    Technique technique;
};

// The row a label names. Besides the program's own "B" and "O", the full-width "Ｂ" and "Ｏ" that
// a Japanese input method types are read too; anything else is no label.
std::optional<RowLabel> readRowLabel(QStringView label);

} // namespace notation
