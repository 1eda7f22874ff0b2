#include "score/scoremarks.h"

#include "controls/memo.h"
#include "notation/marks.h"
#include "notation/notetoken.h"
#include "score/linetail.h"
#include "text/cp932.h"

namespace score {

namespace {

// The rules, for the text area and for a copy of its last lines alike.
template<typename Lines>
void enterNoteInto(Lines &lines, const QString &token)
{
    const int last = lines.lineCount() - 1;
    const QString line = lines.line(last);
    if (cp932::byteLength(line) < lineLimit)
        lines.setLine(last, line + token);
    else
        lines.addLine(token);
}

template<typename Lines>
void appendToLastLineOf(Lines &lines, const QString &mark)
{
    const int last = lines.lineCount() - 1;
    lines.setLine(last, lines.line(last) + mark);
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
