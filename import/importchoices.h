// What the user is shown while a tune comes in: the list of its melodies, the list of the keys it
// can be played in, and the message saying what the import changed. Texts only; the dialogs are
// put by whoever imports.
#pragma once

#include "import/importedtune.h"
#include "import/keyplacement.h"
#include "import/melodyline.h"

#include <QList>
#include <QStringList>

namespace imports {

// The melodies that can be played, each with notes outside the drum channel, as rows of a list.
struct MelodyChoice {
    QList<int> melodies; // the tune's melodies listed, by their index in the tune, in file order
    QList<QStringList> rows; // for each: its name, its number of notes
    int preselected = 0; // the row of likeliestMelody()
};

QStringList melodyColumns();
MelodyChoice melodyChoice(const ImportedTune &tune);

// Each candidate as a row: its shift in semitones, its key mode and its counts.
QStringList keyColumns();
QList<QStringList> keyRows(const QList<KeyCandidate> &candidates);

// One line for each way the import changed the tune, joined by CR; empty when nothing was lost.
QString importChangesMessage(const MelodyLine &line, const KeyCandidate &candidate);

} // namespace imports
