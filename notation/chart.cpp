/*
 * Compares the grid's label cells with the stored charts' own; the technique charts share the
 * major key label, so only their blow labels separate them.
 */
#include "notation/chart.h"

#include "notation/charttables.h"

namespace notation {

Chart chartFromLabels(QStringView keyLabel, QStringView blowLabel)
{
    if (blowLabel == cellText(bend, 0, 1))
        return Chart::Bend;
    if (blowLabel == cellText(over, 0, 1))
        return Chart::Over;
    if (keyLabel == cellText(minor, 0, 0))
        return Chart::Minor;
    return Chart::Major;
}

} // namespace notation
