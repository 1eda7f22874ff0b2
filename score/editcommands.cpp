#include "score/editcommands.h"

#include "controls/memo.h"

namespace score {

void deleteSelection(Memo &memo)
{
    QTextCursor cursor = memo.textCursor();
    cursor.removeSelectedText();
    memo.setTextCursor(cursor);
}

void copyAll(Memo &memo)
{
    memo.selectAll();
    memo.copy();
}

} // namespace score
