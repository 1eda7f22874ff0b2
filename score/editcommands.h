// Clipboard and selection commands on the score, usable whichever control has the focus.
#pragma once

class Memo;

namespace score {

// Removes the selection without touching the clipboard.
void deleteSelection(Memo &memo);
// Selects the whole score and copies it; the selection stays.
void copyAll(Memo &memo);

} // namespace score
