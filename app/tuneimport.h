// The import command: a MIDI, MusicXML or ABC file becomes the score, as if its notes had been
// clicked in.
//
// The file dialog picks the file; files/ reads its bytes, import/ reads the tune in them, and an
// ABC file's tune, picked from a list when it holds several, is made MIDI by abc2midi first. The
// user picks the melody from a list when the file holds several, then the key from
// import/keyplacement.h's ranking, the easiest first. The score is then replaced as opening a file
// replaces it: its first line the tune's title as plain text, then the key's mode line when it is
// the minor chart's, then the notes and rests entered as the chart and the buttons enter them
// (score/entryplan.h). The changed mark is set, since nothing is saved yet, and the save dialog is
// offered the imported file's name with ".txt". The file's tempo becomes the session's. A message
// then says what the import left out or changed, when anything: lengths cut to the longest a note
// or rest may last (import/lengthlimit.h) and abc2midi's errors and warnings among them. A tune
// whose score would be larger than an import writes is refused before the key list. Reading a
// MIDI or MusicXML file and entering the notes tell their progress and can be cancelled.
//
// Until the score is replaced, every step can be called off or can fail, and the score, its
// changed mark and the file names stay as they were.
#pragma once

#include "controls/choicerows.h"
#include "export/meter.h"
#include "import/abctunes.h"
#include "import/importchoices.h"

#include <QString>
#include <optional>

class FileDialog;
class Memo;
class UserPrompts;
namespace session {
class Session;
}

struct TuneImport {
    Memo &score;
    FileDialog &importDialog;
    FileDialog &saveDialog;
    UserPrompts &prompts;
    session::Session &session; // takes the file's tempo
    QString caption; // of the lists and the message
};

// What the exports take from an imported tune while its score is the one shown: the title as the
// file gives it, and its time signature.
struct ImportedTuneFacts {
    QString title;
    exports::Meter meter;
};

// The facts of the tune imported; nothing when the score was left as it was.
std::optional<ImportedTuneFacts> importTune(const TuneImport &target);

// The rows of the import's list of the tunes of an ABC file and of its list of a tune's melodies,
// each text made when the list shows it. The rows refer to tunes, tune and choice, which outlive
// them.
ChoiceRows abcTuneRows(const QList<imports::AbcTune> &tunes);
ChoiceRows melodyRows(const imports::ImportedTune &tune, const imports::MelodyChoice &choice);
