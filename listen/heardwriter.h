// Heard notes become what a user would enter for them: each note's token, as a click on its chart
// cell enters it, as soon as the note ends; its dashes, and a rest after it, once the next note
// is heard or listening ends, when its length is known. They are entry steps
// (notation/entrystep.h), the steps the chart's clicks and duration buttons make too.
//
// A heard key K on a harmonica `semitones` from C is the C harmonica's pitch K - semitones; its
// cell comes from notation::cellForPitch in the key mode in force at the end of the score, with
// the hole of the note before. A note no cell gives writes nothing and is counted; its time then
// belongs to the silence after the note before, so the rhythm of what follows stays as played.
#pragma once

#include "hearing/heardnote.h"
#include "listen/notelengths.h"
#include "notation/entrystep.h"
#include "notation/keymode.h"

#include <optional>

namespace listen {

class HeardWriter {
public:
    // tempo in quarter notes a minute; gridStart as for NoteLengths.
    HeardWriter(int tempo, int semitones, std::optional<qint64> gridStart = std::nullopt);

    // The steps a note just heard adds: the length of the note before (and a rest), then the
    // note's token.
    QList<notation::EntryStep> heard(const hearing::HeardNote &note, notation::KeyMode keyMode);
    // The length of the last note; afterwards nothing is pending.
    QList<notation::EntryStep> finish();

    // The tempo the lengths followed (NoteLengths::followedTempo).
    std::optional<int> followedTempo() const { return m_lengths.followedTempo(); }
    // Notes heard that no cell of the charts gives.
    int unplayableCount() const { return m_unplayable; }
    // The hole of the last note written, for the cell of the note heard next.
    std::optional<int> holeBefore() const { return m_holeBefore; }

private:
    NoteLengths m_lengths;
    int m_semitones;
    std::optional<NoteTime> m_pending; // the last note written, whose length is still to come
    std::optional<int> m_holeBefore;
    int m_unplayable = 0;
};

} // namespace listen
