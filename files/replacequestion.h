// The questions asked before a file on disk is replaced.
#pragma once

#include <QString>

class UserPrompts;

namespace files {

// True when `written` may be written: no file has it yet, or the user agrees to replace that file.
bool mayReplace(const QString &written, UserPrompts &prompts);

// A score's save dialog asks nothing before replacing the file it names; a different file that the
// name rule lands on is another matter. True when `written` may be written: it is the name chosen,
// or mayReplace() allows it.
bool mayWriteUnder(const QString &written, const QString &chosen, UserPrompts &prompts);

} // namespace files
