// What real MIDI readers make of a file: mido's reading of it (through Debian's own Python, which
// has python3-mido), for the tests of the exports.
#pragma once

#include <QJsonObject>
#include <QString>

namespace midireading {

// True when /usr/bin/python3 can import mido.
bool midoAvailable();
// mido's reading of the file, as tests/tools/midi_notes.py prints it; an empty object when mido
// could not read it, with its complaint in *error.
QJsonObject readWithMido(const QString &path, QString *error);
// The notes of a reading as "pitch:start+length" in ticks, joined by spaces.
QString notesOf(const QJsonObject &reading);

} // namespace midireading
