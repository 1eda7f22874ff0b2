// Which reader a tune's file goes to. What the bytes hold decides where it tells, since files get
// renamed and mislabelled: a MIDI file's "MThd", a zip archive's signature (a compressed MusicXML
// file), an XML document's "<", or ABC's "X:" field starting a tune, whatever the name says. Any
// other bytes go to the reader the file name's extension names, which then says the file is not
// of its kind.
#pragma once

#include "import/importedtune.h"

#include <QByteArrayView>
#include <QStringView>

class Progress;

namespace imports {

enum class TuneKind { Midi, MusicXml, Abc, Unknown };

TuneKind tuneKindOf(QStringView fileName, QByteArrayView bytes);

// The tune of a MIDI or MusicXML file's bytes, telling progress the work done, of the bytes; the
// reading is called off when it says so. An ABC file is converted to MIDI first.
ImportReading readTune(TuneKind kind, QByteArrayView bytes, Progress &progress);
ImportReading readTune(TuneKind kind, QByteArrayView bytes);

// Why the tune offers nothing to play: only drums, or no notes; empty when a melody has notes.
QString nothingToPlay(const ImportedTune &tune);

} // namespace imports
