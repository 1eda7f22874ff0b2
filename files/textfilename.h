// The name a score is written under: whatever name the user typed, the file ends in ".txt". An
// export's name follows the same rule with the extension of its kind.
#pragma once

#include <QString>

// The part of text before the first occurrence of mark; all of text when mark does not occur.
QString SplitAtMark(const QString &text, const QString &mark);

// Drops everything from the first "." of the file-name part (never of a folder) and appends
// extension: with ".mid", "my.song.txt" becomes "my.mid", "song" becomes "song.mid".
QString nameWithExtension(const QString &name, const QString &extension);

// nameWithExtension(name, ".txt"): "my.song.TXT" becomes "my.txt", "song" becomes "song.txt".
QString TextFileName(const QString &name);
