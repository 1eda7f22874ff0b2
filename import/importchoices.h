// What the user is shown while a tune comes in: the list of its melodies, the list of the keys it
// can be played in, and the message saying what the import changed. Texts only; the dialogs are
// put by whoever imports.
#pragma once

#include "import/abctunes.h"
#include "import/importedtune.h"
#include "import/keyplacement.h"
#include "import/melodyguess.h"
#include "import/melodyline.h"

#include <QList>
#include <QSet>
#include <QStringList>

namespace imports {

// A list of more rows than this says in its label how many it holds, which its scroll bar no
// longer shows.
constexpr int longestUncountedList = 1000;

// The melodies that can be played, each with notes outside the drum channel, as rows of a list:
// the guess of likeliestMelody() first, then all the others in file order. A row's texts are
// made by melodyText() when the list shows them.
struct MelodyChoice {
    QList<int> melodies; // the tune's melodies listed, by their index in the tune
    int preselected = 0; // the row of likeliestMelody()
    QString label; // what the list asks, and how many melodies a long list holds
    QSet<int> sharedTracks; // the MIDI tracks whose melodies are named with their channels
};

QStringList melodyColumns();
MelodyChoice melodyChoice(const ImportedTune &tune);
// The text of a column of the list's row `row`: the melody's name (the column the user finds a
// melody by), its number of notes.
QString melodyText(const ImportedTune &tune, const MelodyChoice &choice, qsizetype row, int column);

// The tunes of an ABC file are listed in file order, each its X: number and its title; the user
// finds a tune by its title.
QStringList abcTuneColumns();
constexpr int abcTitleColumn = 1;
// What the list of `tunes` tunes asks, and how many a long one holds.
QString abcTuneLabel(qsizetype tunes);
QString abcTuneText(const AbcTune &tune, int column);

// Each candidate as a row: its shift in semitones, its key mode and its counts.
QStringList keyColumns();
QList<QStringList> keyRows(const QList<KeyCandidate> &candidates);

// One line for each way the import changed the tune, joined by CR; empty when nothing was lost.
QString importChangesMessage(const MelodyLine &line, const KeyCandidate &candidate);

} // namespace imports
