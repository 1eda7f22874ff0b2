// The twelve keys a diatonic harmonica comes in, from G to F#, and how far each sounds from the C
// harmonica the score is written for: the same holes give the same tab, a key's notes sound that
// many semitones away.
#pragma once

#include <QString>
#include <array>

namespace sound {

struct HarmonicaKey {
    const char16_t *name;
    int semitones; // added to every pitch of the C harmonica
};

inline constexpr std::array<HarmonicaKey, 12> harmonicaKeys { {
    { u"G", -5 },
    { u"Ab", -4 },
    { u"A", -3 },
    { u"Bb", -2 },
    { u"B", -1 },
    { u"C", 0 },
    { u"Db", 1 },
    { u"D", 2 },
    { u"Eb", 3 },
    { u"E", 4 },
    { u"F", 5 },
    { u"F#", 6 },
} };

// The name of the key whose harmonica sounds `semitones` from C's: "G" for -5.
inline QString harmonicaKeyName(int semitones)
{
    for (const HarmonicaKey &key : harmonicaKeys) {
        if (key.semitones == semitones)
            return QString::fromUtf16(key.name);
    }
    return {};
}

} // namespace sound
