// One tune of an ABC file as a Standard MIDI File, made by abc2midi (Debian's abcmidi), the
// converter ABC collections are checked against.
//
// abc2midi runs as a program of its own (no shell) on the file's absolute path, so that no name
// can read as an option, and writes into a temporary folder that goes with the conversion. It
// makes no accompaniment from the chord symbols (-NGUI), leaves grace notes out (-NGRA: they
// are ornaments, not the tune, and would push the notes after them along) and plays repeats
// out, as a player would. Its time is limited, and the window repaints while it works.
#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <optional>

class Progress;

namespace files {

constexpr std::chrono::milliseconds abcConversionTimeLimit { 10000 };
// Larger output is refused, as larger score files are.
constexpr qint64 maximumConvertedBytes = 32 * 1024 * 1024;

// The MIDI bytes of the tune numbered `tuneNumber` (its "X:" field) of the ABC file at path;
// nothing when progress was cancelled. progress is told the milliseconds gone, of timeLimit. Raises
// CommandError, naming the file, when abc2midi is missing, fails, writes nothing, runs past
// timeLimit (it is then stopped) or writes more than maximumConvertedBytes. abc2midi is looked for
// on PATH.
std::optional<QByteArray> convertAbcTune(const QString &path, int tuneNumber, Progress &progress,
    std::chrono::milliseconds timeLimit = abcConversionTimeLimit);

} // namespace files
