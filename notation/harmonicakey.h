// The twelve keys a diatonic harmonica comes in, from G to F#, and how far each sounds from the C
// harmonica the score is written for: the same holes give the same tab, a key's notes sound that
// many semitones away, written that many letter steps away (G is three letters below C, F# three
// above it).
#pragma once

#include <QString>
#include <array>

namespace notation {

struct HarmonicaKey {
    const char16_t *name;
    int semitones; // added to every pitch of the C harmonica
    int letterSteps; // added to every letter of the C harmonica's notes: C to G is -3
};

inline constexpr std::array<HarmonicaKey, 12> harmonicaKeys { {
    { u"G", -5, -3 },
    { u"Ab", -4, -2 },
    { u"A", -3, -2 },
    { u"Bb", -2, -1 },
    { u"B", -1, -1 },
    { u"C", 0, 0 },
    { u"Db", 1, 1 },
    { u"D", 2, 1 },
    { u"Eb", 3, 2 },
    { u"E", 4, 2 },
    { u"F", 5, 3 },
    { u"F#", 6, 3 },
} };

// The name of the key whose harmonica sounds `semitones` from C's: "G" for -5; empty for a number
// of semitones no key has.
QString harmonicaKeyName(int semitones);

// The letter steps from C to the key `semitones` away, a number outside the keys' range taken as
// the nearest key at its end.
int harmonicaKeyLetterSteps(int semitones);

} // namespace notation
