// One tune of an ABC file as a Standard MIDI File, made by abc2midi (Debian's abcmidi), the
// converter ABC collections are checked against.
//
// abc2midi runs as a program of its own (no shell) on a copy of the tune, written into a
// temporary folder that goes with the conversion, so that neither the file's name nor its tune
// number can read as anything but what they are. It makes no accompaniment from the chord
// symbols (-NGUI), leaves grace notes out (-NGRA: they are ornaments, not the tune, and would
// push the notes after them along) and plays repeats out, as a player would. Its time is
// limited, and the window repaints while it works.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

class Progress;

namespace files {

constexpr std::chrono::milliseconds abcConversionTimeLimit { 10000 };
// Larger output is refused, as larger score files are.
constexpr qint64 maximumConvertedBytes = 32 * 1024 * 1024;

// At most this many of abc2midi's errors and warnings are kept.
constexpr qsizetype abcMessagesKept = 5;

struct AbcConversion {
    QByteArray midi;
    // abc2midi's first errors and warnings about the tune, which it can report and still write
    // the notes it understood.
    QStringList messages;
};

// The MIDI bytes abc2midi makes of the tune numbered `tuneNumber` in `abc`, a copy of the tune
// of the ABC file at path (import/abctunes.h); nothing when progress was cancelled. progress is
// told the milliseconds gone, of timeLimit. Raises CommandError, naming the file, when abc2midi is
// missing, fails, writes nothing, runs past timeLimit (it is then stopped) or writes more than
// maximumConvertedBytes. abc2midi is looked for on PATH.
std::optional<AbcConversion> convertAbcTune(const QString &path, const QByteArray &abc,
    int tuneNumber, Progress &progress,
    std::chrono::milliseconds timeLimit = abcConversionTimeLimit);

} // namespace files
