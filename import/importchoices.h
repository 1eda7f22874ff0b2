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
#include <QStringList>

namespace imports {

// More melodies than this are not listed: nobody reads through a longer list, and a file that
// holds more is a file of one-note tracks, not of tunes.
constexpr int mostMelodiesListed = 1000;

// The melodies that can be played, each with notes outside the drum channel, as rows of a list:
// the guess of likeliestMelody() first, then the others in file order, the first
// mostMelodiesListed of them.
struct MelodyChoice {
    QList<int> melodies; // the tune's melodies listed, by their index in the tune
    QList<QStringList> rows; // for each: its name, its number of notes
    int preselected = 0; // the row of likeliestMelody()
    QString label; // what the list asks, and how many it leaves out when it cannot show them all
};

QStringList melodyColumns();
MelodyChoice melodyChoice(const ImportedTune &tune);

// More tunes of an ABC file than this are not listed, for the same reason: a file of more is a
// collection nobody picks from by scrolling, and a list of hundreds of thousands of rows takes
// seconds and hundreds of MiB to show.
constexpr int mostTunesListed = 1000;

// The tunes of an ABC file as rows of a list, in file order: each its X: number and its title,
// the first mostTunesListed of them.
struct AbcTuneChoice {
    QList<QStringList> rows;
    QString label; // what the list asks, and how many it leaves out when it cannot show them all
};

QStringList abcTuneColumns();
AbcTuneChoice abcTuneChoice(const QList<AbcTune> &tunes);

// Each candidate as a row: its shift in semitones, its key mode and its counts.
QStringList keyColumns();
QList<QStringList> keyRows(const QList<KeyCandidate> &candidates);

// One line for each way the import changed the tune, joined by CR; empty when nothing was lost.
QString importChangesMessage(const MelodyLine &line, const KeyCandidate &candidate);

} // namespace imports
