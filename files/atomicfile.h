// Writing a file atomically, for scores and exports alike: the file on disk is either the old one
// or the complete new one, never a truncated mix, even when the disk fills up.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

namespace files {

// Writes bytes as the whole file at path. Raises CommandError, naming the file and the reason,
// when the file cannot be written; the old file is then left as it was.
void writeFileAtomically(const QString &path, const QByteArray &bytes);
// The same for a file that `write` writes into the device it is given, piece by piece, so that
// the file's bytes are never all in memory at once. When `write` returns false, the work was
// called off: the old file is left as it was and this returns false.
bool writeFileThrough(const QString &path, const std::function<bool(QIODevice &)> &write);
// Raises the error writeFileAtomically raises, for a file that cannot be saved for `reason`.
[[noreturn]] void failSave(const QString &path, const QString &reason);

} // namespace files
