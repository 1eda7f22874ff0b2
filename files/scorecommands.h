// Opening and saving the score through the file dialogs, and the question that guards unsaved
// changes before another score is opened or the window closes.
#pragma once

#include <functional>

class FileDialog;
class Memo;
class QString;
class UserPrompts;

namespace files {

// When the score has unsaved changes, asks whether to save them; Yes runs save. Returns true when
// the caller may go on with opening or closing: the score was unchanged, the user answered No, or
// the save was made. Cancel, and a save the user called off, return false: who answered Yes asked
// for the score to be kept.
bool settleUnsavedChanges(Memo &score, UserPrompts &prompts, const std::function<bool()> &save);

// Runs the open dialog and loads the chosen file, or starts an empty score when no file of that
// name exists; the save dialog is then offered the same name. Cancelling changes nothing.
// Returns whether the score was replaced.
bool openScore(Memo &score, FileDialog &openDialog, FileDialog &saveDialog, UserPrompts &prompts,
    const QString &messageCaption);

// Runs the save dialog and writes the score under the ".txt" form of the chosen name. When that
// form names another file than the one chosen and such a file exists, asks before replacing it.
// Returns false when the user called the save off in either dialog; nothing is written then.
bool saveScore(Memo &score, FileDialog &saveDialog, UserPrompts &prompts);

} // namespace files
