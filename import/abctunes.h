// The tunes an ABC text holds, for the list the user picks one from before abc2midi converts it.
//
// A tune starts at its "X:" field and ends at the next empty line; its title is its first "T:"
// field, with ABC's comments, escapes and accent mnemonics ("Caf\'e") worked out. Every tune is
// listed as itself, whatever its "X:" field holds (no number, one abc2midi cannot take, a number
// another tune has too): abc2midi is given a copy of the tune alone, numbered 1, in which each
// line keeps its number, so that what abc2midi says of a line is said of the file's.
//
// Bytes are read as UTF-8 where they are valid UTF-8; else by the file's own charset field
// ("%abc-charset" or "I:abc-charset") when it names one this program knows; else as Shift-JIS
// (CP932), which Japanese programs write, when they read as nothing but CP932's characters; else
// as Latin-1, the older ABC files' encoding.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace imports {

// The number a tune has in its own copy, which abc2midi selects it by.
constexpr int abcCopyNumber = 1;

struct AbcTune {
    // Its "X:" field's number as written ("7", "99999999999"); empty when the field holds none.
    QString number;
    // Its first title, or its number when it has none.
    QString title;
    // Where it is in the file's bytes: its "X:" line's number, from 0, and its lines after that
    // one, with their line breaks.
    qsizetype line = 0;
    qsizetype bodyStart = 0;
    qsizetype bodyEnd = 0;

    friend bool operator==(const AbcTune &, const AbcTune &) = default;
};

// The tunes in file order.
QList<AbcTune> abcTunes(QByteArrayView bytes);

// Whether abcTunes() finds a tune: a line starts with "X:". Quicker than listing them.
bool holdsAbcTune(QByteArrayView bytes);

// What abc2midi converts of the tune of `bytes`: the text of the file before its first tune, an
// empty comment for each line between that and the tune, the tune's "X:" field made
// abcCopyNumber, then its other lines as they are.
QByteArray abcTuneCopy(QByteArrayView bytes, const AbcTune &tune);

} // namespace imports

Q_DECLARE_TYPEINFO(imports::AbcTune, Q_RELOCATABLE_TYPE);
