// Opening and saving the score through the file dialogs, and the question that guards unsaved
// changes before another score is opened or the window closes.
#pragma once

#include <functional>

class FileDialog;
class Memo;
class QString;
class UserPrompts;

namespace files {

// When the score has unsaved changes, asks whether to save them; Yes runs save. Returns false
// only when the user cancels, so the caller goes on with opening or closing otherwise.
bool settleUnsavedChanges(Memo &score, UserPrompts &prompts, const std::function<void()> &save);

// Runs the open dialog and loads the chosen file, or starts an empty score when no file of that
// name exists; the save dialog is then offered the same name. Cancelling changes nothing.
void openScore(Memo &score, FileDialog &openDialog, FileDialog &saveDialog, UserPrompts &prompts,
    const QString &messageCaption);

// Runs the save dialog and writes the score under the ".txt" form of the chosen name.
void saveScore(Memo &score, FileDialog &saveDialog);

} // namespace files
