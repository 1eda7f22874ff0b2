#include "score/editcommands.h"

#include "controls/memo.h"

#include <QClipboard>
#include <QGuiApplication>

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
    // The text the text area's own copy gives, without the copy of the whole document it makes
    // first, which took seconds on a long score.
    QGuiApplication::clipboard()->setText(memo.document()->toPlainText());
}

} // namespace score
