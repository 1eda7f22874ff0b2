// Saving bytes that a feature made (the practice record's CSV) under a name the user chooses: the
// feature's own save dialog, its extension by the name rule, the question before replacing a
// file, and the atomic writer.
#pragma once

#include <QByteArray>
#include <QString>

class FileDialog;
class UserPrompts;

namespace files {

// Asks for a name in dialog and writes bytes as the whole file of that name with extension
// (".csv"). Returns false when the user called it off; nothing is written then. Raises
// CommandError, naming the file and the reason, when it cannot be written; a file of that name is
// then left as it was.
bool saveBytes(
    FileDialog &dialog, const QString &extension, const QByteArray &bytes, UserPrompts &prompts);

} // namespace files
