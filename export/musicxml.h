// A score as a MusicXML 4.0 partwise file, for notation programs.
//
// One part, "Harmonica" (General MIDI program 23), in the meter given (4/4 unless told, and where
// the meter's bar is not whole eighths) with an eighth note as the unit of duration. The notes fill
// the measures by their lengths; a note that crosses a bar line, or whose length no single note
// value gives (five eighths, say), is written as notes tied together. A rest of the score is a rest
// of its length, cut at the bar lines the same way but never tied. The last measure is filled up
// with rests. Each note is spelt as its token names it (レ# is D sharp, ミb E flat) and carries two
// lyric lines: the hole and the row label as the token writes them
// ("４ふ", "３すB"), and its Western tab. A mode line becomes a direction above the next note or
// rest; any other line without notes or rests is left out. A harmonica in another key than C
// sounds the holes `semitones` higher or lower: the notes stay as the tab names them and the part
// transposes, as a transposing instrument's part does.
#pragma once

#include "export/meter.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

class Progress;
class QIODevice;

namespace exports {

QByteArray scoreAsMusicXml(QStringView scoreText, const QString &title, int quarterNotesPerMinute,
    int semitones, const Meter &meter = {});
// The same, written into device as it is made, telling progress how many characters of the score
// are done. False when progress was cancelled or the device failed; what was written is then
// incomplete.
bool writeScoreAsMusicXml(QIODevice &device, QStringView scoreText, const QString &title,
    int quarterNotesPerMinute, int semitones, Progress &progress, const Meter &meter = {});

} // namespace exports
