// Moving a tune to another key: every note's pitch moves by a number of semitones and becomes the
// token of the cell a player would take for the new pitch (notation/cellforpitch.h), in the key
// mode in force at the note. The hole before each note is the one a player has just played: the
// previous note as it reads after the move, or the last note above the lines being moved.
//
// A pitch no cell gives leaves its token as it was and counts as unplayable. Only the tokens
// change: the space before a token, the dashes after it and every other text stay, and a shift
// of 0 changes nothing.
#pragma once

#include "notation/scorereader.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace notation {

// The notes of some lines of a score, and the hole of the last note above them.
struct Passage {
    QList<NoteEvent> notes;
    std::optional<int> holeBefore;
};

// The notes of lines firstLine to lastLine (from 0, both included) of a score.
Passage readPassage(QStringView text, int firstLine, int lastLine);

// A token's new text: it replaces the characters at span, which run from the note name to the
// closing parenthesis. It is the token note entry writes for the cell, without its leading space.
struct TokenChange {
    TextSpan span;
    QString token;
};

// How the notes are played after the move.
struct TranspositionCounts {
    int plain = 0; // blown or drawn as the hole gives it
    int bent = 0;
    int over = 0; // overblown or overdrawn
    int unplayable = 0; // on no cell: left as written

    friend bool operator==(const TranspositionCounts &, const TranspositionCounts &) = default;
};

struct Transposition {
    QList<TokenChange> changes; // in the order of the text
    TranspositionCounts counts;
    std::optional<TextSpan> firstUnplayable;
};

// The transposition dialog offers shifts from -maxShift to maxShift semitones.
constexpr int maxShift = 12;

Transposition transpose(const Passage &passage, int shift);
// The counts of transpose(), without the changes.
TranspositionCounts countMoved(const Passage &passage, int shift);

// The shift from -maxShift to maxShift that leaves the fewest notes unplayable, then needs the
// fewest overblows and overdraws, then the fewest bends, then is the smallest. Of a shift up and a
// shift down by as much that tie on all of these, the shift up: it moves the tune away from holes
// 1 to 3, whose draw bends are the hardest to hit.
int bestShift(const Passage &passage);

} // namespace notation

Q_DECLARE_TYPEINFO(notation::TokenChange, Q_RELOCATABLE_TYPE);
