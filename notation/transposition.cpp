/*
 * Gives the reading of some lines of a score in another key. readPassage parses the whole text and
 * splits its notes by line, and transpose and countMoved both walk them through moveNotes.
 * moveNotes carries the hole just played from one note to the next, so each cellForPitch call sees
 * the previous note as it reads after the move. bestShift calls countMoved once for shift 0 and
 * once for each of the 25 shifts from -12 to 12, so it costs 26 walks of the passage.
 */
#include "notation/transposition.h"

#include "notation/cellforpitch.h"

#include <cstdlib>
#include <tuple>

namespace notation {

namespace {

void count(TranspositionCounts &counts, Technique technique)
{
    switch (technique) {
    case Technique::None:
        ++counts.plain;
        break;
    case Technique::Bend:
        ++counts.bent;
        break;
    case Technique::Over:
        ++counts.over;
        break;
    }
}

// A shift of 0 keeps every note as it is written.
TranspositionCounts countAsWritten(const Passage &passage)
{
    TranspositionCounts counts;
    for (const NoteEvent &note : passage.notes)
        count(counts, note.technique);
    return counts;
}

// Calls moved(note, cell) for each note in turn with the cell it moves to, or null when no cell
// gives its new pitch. A note that cannot move stays on its hole for the note after it.
template<typename Moved>
void moveNotes(const Passage &passage, int shift, Moved moved)
{
    std::optional<int> holeBefore = passage.holeBefore;
    for (const NoteEvent &note : passage.notes) {
        const std::optional<Cell> cell = cellForPitch(note.pitch + shift, note.keyMode, holeBefore);
        // The next note's lookup starts from the new cell's hole, or from the written hole when
        // the note keeps its token.
        holeBefore = cell ? cell->hole : note.hole;
        moved(note, cell ? &*cell : nullptr);
    }
}

} // namespace

Passage readPassage(QStringView text, int firstLine, int lastLine)
{
    Passage passage;
    for (const NoteEvent &note : parseScore(text).notes) {
        // Notes come in the order of the text, so the last note above firstLine overwrites any
        // earlier holeBefore, and the loop can stop at the first note below lastLine.
        if (note.span.line < firstLine)
            passage.holeBefore = note.hole;
        else if (note.span.line <= lastLine)
            passage.notes.append(note);
        else
            break;
    }
    return passage;
}

Transposition transpose(const Passage &passage, int shift)
{
    Transposition result;
    // With no shift, changes stay empty and the counts come from each note's written technique,
    // without any call to cellForPitch.
    if (shift == 0) {
        result.counts = countAsWritten(passage);
        return result;
    }
    moveNotes(passage, shift, [&result](const NoteEvent &note, const Cell *cell) {
        if (cell) {
            // The cell's token starts with the leading space note entry writes; sliced(1) drops
            // it, because the span starts at the note name.
            result.changes.append(TokenChange { note.span, cell->token.sliced(1) });
            count(result.counts, cell->technique);
            return;
        }
        ++result.counts.unplayable;
        if (!result.firstUnplayable)
            result.firstUnplayable = note.span;
    });
    return result;
}

TranspositionCounts countMoved(const Passage &passage, int shift)
{
    if (shift == 0)
        return countAsWritten(passage);
    TranspositionCounts counts;
    moveNotes(passage, shift, [&counts](const NoteEvent &, const Cell *cell) {
        if (cell)
            count(counts, cell->technique);
        else
            ++counts.unplayable;
    });
    return counts;
}

int bestShift(const Passage &passage)
{
    const auto cost = [&passage](int shift) {
        const TranspositionCounts counts = countMoved(passage, shift);
        // Tuples compare member by member, so fewer unplayable notes always win before overs, then
        // bends, then size; on a tie between +3 and -3 the last member is false for +3, which
        // sorts first.
        return std::tuple(counts.unplayable, counts.over, counts.bent, std::abs(shift), shift < 0);
    };
    int best = 0;
    // No two shifts share both std::abs(shift) and its sign, so no two costs tie and the order of
    // the loop cannot change the result.
    auto bestCost = cost(best);
    for (int shift = -maxShift; shift <= maxShift; ++shift) {
        const auto shiftCost = cost(shift);
        if (shiftCost < bestCost) {
            best = shift;
            bestCost = shiftCost;
        }
    }
    return best;
}

} // namespace notation
