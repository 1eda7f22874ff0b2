// The question the name rule needs: the file written may not be the one the user chose.
#pragma once

#include <QString>

class UserPrompts;

namespace files {

// The save dialogs ask nothing before replacing the file they name; a different file that the
// name rule lands on is another matter. True when `written` may be written: it is the name
// chosen, no file has it yet, or the user agrees to replace that file.
bool mayWriteUnder(const QString &written, const QString &chosen, UserPrompts &prompts);

} // namespace files
