// Everything that note entry and the small buttons write into the score, placed by the score's
// line rules: a token joins the last line while that line is under 50 bytes, a duration mark
// always joins it, and a line break or an explanation goes through the line list's add. What the
// tokens, marks and explanation lines look like is notation/'s business.
#pragma once

#include <QString>

class Memo;

namespace score {

class LineTail;

// Shift-JIS bytes a last line may hold before the next note token starts a new line.
constexpr int lineLimit = 50;

// Appends the token to the last line, or starts a new line with it when the last line has
// reached the limit. An empty token still ends a full line.
void enterNote(Memo &memo, const QString &token);
void enterNote(LineTail &lines, const QString &token);
// Enters the rest word " 休" as a note token is entered; the duration buttons then add its
// dashes, which make it a rest (notation/notetoken.h).
void enterRest(Memo &memo);
// Appends mark to the last line, however long it is.
void appendToLastLine(Memo &memo, const QString &mark);
void appendToLastLine(LineTail &lines, const QString &mark);
// Ends the last line, or adds an empty line when the text already ends with a line break.
void addLineBreak(Memo &memo);
void addLineBreak(LineTail &lines);
// Adds the lines explaining the "B" and "O" technique labels, from the two buttons' hints.
void addExplanation(Memo &memo, const QString &bendHint, const QString &overHint);

} // namespace score
