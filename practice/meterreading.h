// What the bend meter shows of a pitch heard: the nearest cell of the harmonica in its key, how
// many cents off it the pitch stands, and, for a bend, where it stands between the hole's unbent
// note and the bent note it is going for. GUI-free, so that a table of pitches pins it.
//
// The cells are those of the C harmonica's charts (notation/cellforpitch.h), every pitch moved to
// the harmonica's key, and the deeper draw bends a player learns on holes 2 and 3 and the whole
// step blow bend of hole 10, which the charts leave out. A hole bends its higher reed: the draw
// note on holes 1 to 6, the blow note on holes 7 to 10, down to a semitone above its lower reed
// (a half step at least, as the bend chart has it).
//
// A pitch is read as a bend when the cell nearest to it is a bend, or when it stands 25 cents or
// more below a hole's unbent note that bends: a player sliding into a bend sees it go from the
// first cents down.
#pragma once

#include <QString>
#include <optional>

namespace practice {

struct BendPosition {
    int hole = 0; // 1 to 10
    // The bent note aimed at, and the deepest the hole bends to, in semitones below its unbent
    // note.
    int targetSemitones = 1;
    int deepestSemitones = 1;
    // How far below the unbent note the pitch stands, in cents, rounded to 5; below 0 when it
    // stands above it.
    int centsDown = 0;

    friend bool operator==(const BendPosition &, const BendPosition &) = default;
};

struct MeterReading {
    // False for silence or a sound of no clear pitch: the meter shows nothing.
    bool heard = false;
    // The nearest cell as its token names it ("シb(３:すB)"), or as the deeper bends are named
    // ("ラ(３:す 全音)"); empty when no cell lies within a quarter tone of the pitch.
    QString cell;
    // The pitch against that cell, in cents, rounded to the meter's resolution of 5.
    int cents = 0;
    std::optional<BendPosition> bend;

    friend bool operator==(const MeterReading &, const MeterReading &) = default;
};

constexpr int meterResolutionCents = 5;

// The reading of `key`, a fractional MIDI key at the concert pitch (0 for none), on the harmonica
// `semitones` from C (notation/harmonicakey.h).
MeterReading readMeter(double key, int semitones);

} // namespace practice
