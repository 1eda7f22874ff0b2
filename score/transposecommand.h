// Moving the score's notes to another key (notation/transposition.h has the rule): the lines the
// selection touches, or the whole score when nothing is selected.
#pragma once

#include <QString>

class Memo;
class UserPrompts;

namespace score {

// Asks for the shift in the transposition dialog, then rewrites the notes' tokens in one undo
// step. When notes could not be moved, a message captioned `caption` says how many and which came
// first.
void transposeNotes(Memo &memo, UserPrompts &prompts, const QString &caption);

} // namespace score
