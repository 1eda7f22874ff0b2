// The tunes an ABC text holds, for the list the user picks one from before abc2midi converts it.
//
// A tune starts at its "X:" field (its number) and ends at the next empty line; its title is its
// first "T:" field, with ABC's comments, escapes and accent mnemonics ("Caf\'e") worked out.
// Bytes are read as UTF-8, or as Latin-1, the older ABC files' encoding, where they are not
// valid UTF-8.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace imports {

struct AbcTune {
    // The number abc2midi selects the tune by; 0 when its "X:" field holds none.
    int number = 0;
    // Its first title, or its number when it has none.
    QString title;

    friend bool operator==(const AbcTune &, const AbcTune &) = default;
};

// The tunes in file order. Where several tunes share a number, abc2midi converts the last of
// them, so only that one is listed (at its own place).
QList<AbcTune> abcTunes(QByteArrayView bytes);

} // namespace imports
