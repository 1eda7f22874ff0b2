// The mark on the token being played: an extra selection of the score's text area, which leaves
// the text, the cursor, the undo history and the changed mark as they are.
#pragma once

#include "notation/scorereader.h"

class Memo;

namespace play {

// Marks the characters at `span` and scrolls them into view if they are out of it.
void showPlaying(Memo &memo, const notation::TextSpan &span);
void clearPlaying(Memo &memo);

} // namespace play
