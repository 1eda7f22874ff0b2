#include "notation/westerntab.h"

namespace notation {

QString westernTab(int hole, Breath breath, Technique technique)
{
    const bool rowOfDrawNotes = breath == Breath::Draw;
    const bool drawn = technique == Technique::Over ? !rowOfDrawNotes : rowOfDrawNotes;
    QString tab = (drawn ? QStringLiteral("-") : QString()) + QString::number(hole);
    if (technique == Technique::Bend)
        tab += u'\'';
    else if (technique == Technique::Over)
        tab += u'o';
    return tab;
}

} // namespace notation
