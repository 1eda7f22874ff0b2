// Western harmonica tab for a note: the hole number, "-" before it when the player draws, "'"
// after it for a bend of a half step and "o" for an overblow or an overdraw ("4", "-4", "-3'",
// "8'", "6o", "-7o").
//
// The over chart keeps each over note in the row of the note it lies nearest: an overblow on
// holes 1 and 4 to 6 is in the draw row ("すO"), an overdraw on holes 7 and 9 in the blow row
// ("ふO"). So on that chart the player breathes against the row label.
//
// Reading takes the common spellings of other tab writers too: "+4" for a blow, "<4>" for a
// draw, and "b" for the bend mark ("-4b").
#pragma once

#include "notation/keymode.h"
#include "notation/rowlabel.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace notation {

// The tab of a note in the row `breath` of the chart for `technique`, on hole 1 to 10.
QString westernTab(int hole, Breath breath, Technique technique);

// The chart cell a tab names: its hole, its row (as a token's row label names it, not the breath
// of an over note) and the chart of its technique.
struct TabNote {
    int hole = 0;
    Breath breath = Breath::Blow;
    Technique technique = Technique::None;

    friend bool operator==(const TabNote &, const TabNote &) = default;
};

// The note a whole tab such as "-4'" stands for; nothing for any other text and for a tab that no
// chart has a note for ("3'", "-6o").
std::optional<TabNote> readWesternTab(QStringView tab);

// The token the chart cell of note gives, as note entry writes it; a tab without a technique is
// read on the major or the minor chart, as keyMode says.
QString tokenOfTab(const TabNote &note, KeyMode keyMode);

} // namespace notation
