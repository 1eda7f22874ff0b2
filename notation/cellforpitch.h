// The cell a player takes for a pitch on the 10-hole C harmonica, and the token a click on that
// cell enters: the one rule from a sounding note to the score, for moving a tune to another key
// and for writing down a tune that comes from elsewhere.
//
// In the major key mode a pitch is looked for on the major chart first, then on the bend chart,
// then on the over chart; in the minor key mode (after a Minor mode line) on the minor chart
// alone, since a harmonica in minor tuning has no bend or over chart here. Where one chart gives
// a pitch on two holes (G4: hole 2 draw and hole 3 blow), the hole nearer the hole before wins;
// with no hole before, as for the first note of a score, or with both holes as near, the blow
// cell.
//
// A caller that writes a tune note by note passes, for each note, the hole of the note the player
// has just played: the hole of the cell it got for the note before, or the hole the note before
// is written on when it had none, and nothing for the first note. The score tells the key mode
// of its notes by its mode lines (notation/keymode.h), so a caller that writes notes of the minor
// key mode writes a Minor mode line before them, as the key-mode button does.
#pragma once

#include "notation/keymode.h"
#include "notation/rowlabel.h"

#include <QString>
#include <optional>

namespace notation {

struct Cell {
    int hole = 0; // 1 to 10
    // The row of the cell, as its token names it, "ふ" blow or "す" draw. On the over chart the
    // player breathes against it (notation/westerntab.h).
    Breath breath = Breath::Blow;
    Technique technique = Technique::None; // the chart the cell is on: major or minor, bend, over
    // The token a click on the cell enters, with its leading space: " ソ(３:ふ)"
    // (notation/notetoken.h). Transposition writes it without the space in place of a token.
    QString token;
};

// The cell for a MIDI pitch (C4 = 60) in a key mode; nothing when no cell of the key mode's charts
// gives the pitch (F4 and A4 on the major charts, say, or any pitch below C4 or above C7).
std::optional<Cell> cellForPitch(int pitch, KeyMode keyMode, std::optional<int> holeBefore);

} // namespace notation

Q_DECLARE_TYPEINFO(notation::Cell, Q_RELOCATABLE_TYPE);
