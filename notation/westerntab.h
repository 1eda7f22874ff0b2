// Western harmonica tab for a note: the hole number, "-" before it when the player draws, "'"
// after it for a bend of a half step and "o" for an overblow or an overdraw ("4", "-4", "-3'",
// "8'", "6o", "-7o").
//
// The over chart keeps each over note in the row of the note it lies nearest: an overblow on
// holes 1 and 4 to 6 is in the draw row ("すO"), an overdraw on holes 7 and 9 in the blow row
// ("ふO"). So on that chart the player breathes against the row label.
#pragma once

#include "notation/rowlabel.h"

#include <QString>

namespace notation {

// The tab of a note in the row `breath` of the chart for `technique`, on hole 1 to 10.
QString westernTab(int hole, Breath breath, Technique technique);

} // namespace notation
