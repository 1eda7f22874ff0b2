// Reading and writing score files: Shift-JIS text, CR LF line breaks, byte for byte.
//
// Reading turns a lone CR or LF into a line break like CR LF and keeps every other byte (see
// text/cp932.h). Writing is atomic (files/atomicfile.h). Both raise CommandError with a message
// for the user, naming the file and the reason.
#pragma once

#include <QString>

namespace files {

// Larger files are refused: the text area becomes unusable long before this.
constexpr qint64 maximumScoreBytes = 32 * 1024 * 1024;

// The text of a score file with LF line breaks, ready for Memo::loadText.
QString readScoreFile(const QString &path);
// Writes text, whose line breaks are CR LF, exactly as its Shift-JIS bytes. A character that
// Shift-JIS cannot hold is refused before anything is written.
void writeScoreFile(const QString &path, const QString &text);

} // namespace files
