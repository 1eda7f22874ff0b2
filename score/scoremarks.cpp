#include "score/scoremarks.h"

#include "controls/memo.h"
#include "notation/marks.h"
#include "text/cp932.h"

namespace score {

void enterNote(Memo &memo, const QString &token)
{
    const int last = memo.lineCount() - 1;
    const QString line = memo.line(last);
    if (cp932::byteLength(line) < lineLimit)
        memo.setLine(last, line + token);
    else
        memo.addLine(token);
}

void appendToLastLine(Memo &memo, const QString &mark)
{
    const int last = memo.lineCount() - 1;
    memo.setLine(last, memo.line(last) + mark);
}

void addLineBreak(Memo &memo)
{
    memo.addLine(QString());
}

void addExplanation(Memo &memo, const QString &bendHint, const QString &overHint)
{
    memo.addLine(notation::bendExplanation(bendHint));
    memo.addLine(notation::overExplanation(overHint));
}

} // namespace score
