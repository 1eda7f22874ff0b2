#include "score/scoremarks.h"

#include "controls/memo.h"
#include "notation/marks.h"
#include "notation/notetoken.h"
#include "score/linetail.h"
#include "text/cp932.h"

namespace score {

namespace {

// Appends text to line i: the text area's line is replaced, the copy's grows in place, so that a
// long plan entered into the copy makes no new string for each step.
void appendToLine(Memo &memo, int i, const QString &text)
{
    memo.setLine(i, memo.line(i) + text);
}

void appendToLine(LineTail &lines, int i, const QString &text)
{
    lines.appendToLine(i, text);
}

// The rules, for the text area and for a copy of its last lines alike.
template<typename Lines>
void enterNoteInto(Lines &lines, const QString &token)
{
    const int last = lines.lineCount() - 1;
    if (cp932::byteLength(lines.line(last)) < lineLimit)
        appendToLine(lines, last, token);
    else
        lines.addLine(token);
}

template<typename Lines>
void appendToLastLineOf(Lines &lines, const QString &mark)
{
    appendToLine(lines, lines.lineCount() - 1, mark);
}

} // namespace

void enterNote(Memo &memo, const QString &token)
{
    enterNoteInto(memo, token);
}

void enterNote(LineTail &lines, const QString &token)
{
    enterNoteInto(lines, token);
}

void enterRest(Memo &memo)
{
    enterNoteInto(memo, notation::restToken);
}

void appendToLastLine(Memo &memo, const QString &mark)
{
    appendToLastLineOf(memo, mark);
}

void appendToLastLine(LineTail &lines, const QString &mark)
{
    appendToLastLineOf(lines, mark);
}

void addLineBreak(Memo &memo)
{
    memo.addLine(QString());
}

void addLineBreak(LineTail &lines)
{
    lines.addLine(QString());
}

void addExplanation(Memo &memo, const QString &bendHint, const QString &overHint)
{
    memo.addLine(notation::bendExplanation(bendHint));
    memo.addLine(notation::overExplanation(overHint));
}

} // namespace score
