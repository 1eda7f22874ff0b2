// Opening a MIDI, MusicXML or ABC file for import: the bytes read (up to the import's limit), the
// reader picked, and for ABC the tune picked from a list and converted to MIDI first. Each fault
// of the file raises CommandError with a message naming the file and what is wrong with it.
//
// The reader is picked by what the bytes hold where that tells: a MIDI file's "MThd", a zip
// archive's signature (a compressed MusicXML file), an XML document's "<", or ABC's "X:" field
// starting a tune are read as such whatever the extension says, since files get renamed and
// mislabelled; any other bytes are read by the extension's reader, which then says the file is
// not of its kind.
#pragma once

#include "import/importedtune.h"

#include <QString>
#include <optional>

class UserPrompts;

namespace files {

// The tune, holding at least one melody with notes outside the drum channel; nothing when the user
// called the ABC tune list or its conversion off. Lists are captioned `caption`.
std::optional<imports::ImportedTune> readTuneFile(
    const QString &path, UserPrompts &prompts, const QString &caption);

} // namespace files
