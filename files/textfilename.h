// The name a score is written under: whatever name the user typed, the file ends in ".txt".
#pragma once

#include <QString>

// The part of text before the first occurrence of mark; all of text when mark does not occur.
QString SplitAtMark(const QString &text, const QString &mark);

// Drops everything from the first "." of the file-name part (never of a folder) and appends
// ".txt": "my.song.TXT" becomes "my.txt", "song" becomes "song.txt".
QString TextFileName(const QString &name);
