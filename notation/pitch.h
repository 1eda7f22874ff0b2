// The pitch a token's note stands for: its name in Japanese solfège, in the octave of the hole it
// is played on, on a Richter-tuned harmonica in C.
#pragma once

#include "notation/rowlabel.h"

#include <QStringView>
#include <optional>

namespace notation {

struct NoteName {
    int pitchClass; // semitones above C, from -1 (ド with a flat) to 12 (シ with a sharp)
    int length; // characters the name takes in the text
    int alter; // -1 for a flat, 1 for a sharp, 0 for neither
};

// The note name that `text` starts with: ド レ ミ ﾌｧ ソ ラ シ in full-width or half-width
// katakana (ファ and ﾌｧ alike), then at most one flat ("b", "ｂ", "♭") or sharp ("#", "＃",
// "♯"). Nothing when text starts with no note name.
std::optional<NoteName> readNoteName(QStringView text);

// The MIDI pitch of a hole's own note in the blow or the draw row (C4 = 60): blow C4 E4 G4 C5 E5
// G5 C6 E6 G6 C7, draw D4 G4 B4 D5 F5 A5 B5 D6 F6 A6.
int naturalPitch(int hole, Breath breath);

// The pitch of a pitch class nearest to the pitch `near`; of two equally near, the lower.
int nearestPitch(int pitchClass, int near);

} // namespace notation
