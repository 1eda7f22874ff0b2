// The notes and the rests of a reading one after the other, as they are played. The reader keeps
// them in two lists, each in the order of the text; their spans put them back in one order, so a
// part of a reading (a selection's notes and rests, say) walks as well as the whole.
#pragma once

#include "notation/scorereader.h"

#include <QList>

namespace notation {

// Calls onNote(i) for notes[i] and onRest(i) for rests[i], all of them, in the order of their
// spans.
template<typename OnNote, typename OnRest>
void forEachStep(
    const QList<NoteEvent> &notes, const QList<RestEvent> &rests, OnNote onNote, OnRest onRest)
{
    qsizetype note = 0;
    qsizetype rest = 0;
    while (note < notes.size() || rest < rests.size()) {
        if (rest == rests.size() || (note < notes.size() && notes[note].span < rests[rest].span))
            onNote(note++);
        else
            onRest(rest++);
    }
}

} // namespace notation
