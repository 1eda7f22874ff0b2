/*
 * Turns a token's note text into pitches: a note name is matched against a table of katakana
 * spellings and an optional accidental. A hole's own note in the blow or draw row then gives the
 * octave. nearestPitch places the name's pitch class near that note. Callers pair readNoteName
 * with naturalPitch and nearestPitch, as the charts' cells are placed.
 */
#include "notation/pitch.h"

#include <array>

namespace notation {

namespace {

struct Spelling {
    std::u16string_view text;
    int pitchClass;
};

// Each name appears in full-width and half-width katakana, with both ファ and ﾌｧ for fa.
constexpr std::array<Spelling, 14> noteSpellings { {
    { u"ド", 0 },
    { u"ﾄﾞ", 0 },
    { u"レ", 2 },
    { u"ﾚ", 2 },
    { u"ミ", 4 },
    { u"ﾐ", 4 },
    { u"ﾌｧ", 5 },
    { u"ファ", 5 },
    { u"ソ", 7 },
    { u"ｿ", 7 },
    { u"ラ", 9 },
    { u"ﾗ", 9 },
    { u"シ", 11 },
    { u"ｼ", 11 },
} };

int accidental(QChar c)
{
    switch (c.unicode()) {
    case u'b':
    case u'ｂ':
    case u'♭':
        return -1;
    case u'#':
    case u'＃':
    case u'♯':
        return 1;
    default:
        return 0;
    }
}

// Richter tuning's hole notes as MIDI pitches, indexed by hole minus one.
constexpr std::array<int, 10> blowRow { 60, 64, 67, 72, 76, 79, 84, 88, 91, 96 };
constexpr std::array<int, 10> drawRow { 62, 67, 71, 74, 77, 81, 83, 86, 89, 93 };

// Compared character by character: the reader asks at every character of a score, and nearly
// every answer is no at the first one.
bool startsWith(QStringView text, std::u16string_view prefix)
{
    if (text.size() < qsizetype(prefix.size()))
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (text[qsizetype(i)] != QChar(prefix[i]))
            return false;
    }
    return true;
}

} // namespace

std::optional<NoteName> readNoteName(QStringView text)
{
    for (const Spelling &spelling : noteSpellings) {
        if (!startsWith(text, spelling.text))
            continue;
        const int length = int(spelling.text.size());
        // An accidental is read only when a character follows the name: "ﾐb" gives pitch class 4 -
        // 1 = 3 and length 2.
        const int shift = length < text.size() ? accidental(text.at(length)) : 0;
        return NoteName { spelling.pitchClass + shift, length + (shift != 0 ? 1 : 0), shift };
    }
    return std::nullopt;
}

int naturalPitch(int hole, Breath breath)
{
    // The hole must be 1 to 10; at() throws for any other.
    return (breath == Breath::Blow ? blowRow : drawRow).at(std::size_t(hole - 1));
}

int nearestPitch(int pitchClass, int near)
{
    // below is the nearest pitch of the class at or under near; the double modulo keeps the
    // remainder non-negative. Class 7 near 62: below is 55, 7 away, against 67, 5 away, so 67.
    const int below = near - ((near - pitchClass) % 12 + 12) % 12;
    return near - below <= below + 12 - near ? below : below + 12;
}

} // namespace notation
