/*
 * Looks keys up in the table by their semitone offset from C.
 */
#include "notation/harmonicakey.h"

#include <algorithm>

namespace notation {

QString harmonicaKeyName(int semitones)
{
    for (const HarmonicaKey &key : harmonicaKeys) {
        if (key.semitones == semitones)
            return QString::fromUtf16(key.name);
    }
    return {};
}

int harmonicaKeyLetterSteps(int semitones)
{
    // The table runs one semitone per entry from -5, so the index is the offset plus 5: 7 is
    // clamped to 6, index 11, F#.
    const int nearest
        = std::clamp(semitones, harmonicaKeys.front().semitones, harmonicaKeys.back().semitones);
    return harmonicaKeys[std::size_t(nearest - harmonicaKeys.front().semitones)].letterSteps;
}

} // namespace notation
