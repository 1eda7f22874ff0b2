// The bytes of a tune's file for import: MIDI, MusicXML or ABC, which import/ reads. Only a
// regular file is read, and at most `limit` bytes of it plus one, so that a reader can tell a
// file that is too large without the whole of it in memory.
#pragma once

#include <QByteArray>
#include <QString>

namespace files {

// "「path」を読み込めません。" and the reason on a line of its own: the message of every fault of
// an imported file.
QString unreadableTuneMessage(const QString &path, const QString &reason);

// Raises CommandError, with unreadableTuneMessage(), when the file is missing, a folder, no
// regular file, or cannot be read.
QByteArray readTuneBytes(const QString &path, qint64 limit);

} // namespace files
