/*
 * Reads a label of one or two characters: the first gives the breath, an optional second the
 * technique.
 */
#include "notation/rowlabel.h"

namespace notation {

std::optional<RowLabel> readRowLabel(QStringView label)
{
    // Checked first, so that front() is never read on an empty view.
    if (label.isEmpty() || label.size() > 2)
        return std::nullopt;
    Breath breath;
    switch (label.front().unicode()) {
    case u'ふ':
        breath = Breath::Blow;
        break;
    case u'す':
        breath = Breath::Draw;
        break;
    default:
        return std::nullopt;
    }
    if (label.size() == 1)
        return RowLabel { breath, Technique::None };
    // A second character must be a technique letter: "すO" is draw over, "すx" no label.
    switch (label.back().unicode()) {
    case u'B':
    case u'Ｂ':
        return RowLabel { breath, Technique::Bend };
    case u'O':
    case u'Ｏ':
        return RowLabel { breath, Technique::Over };
    default:
        return std::nullopt;
    }
}

} // namespace notation
