#include "play/playinghighlight.h"

#include "controls/memo.h"

#include <QScrollBar>
#include <QTextBlock>

namespace play {

void showPlaying(Memo &memo, const notation::TextSpan &span)
{
    const QTextBlock block = memo.document()->findBlockByNumber(span.line);
    if (!block.isValid())
        return;
    QTextEdit::ExtraSelection playing;
    playing.cursor = QTextCursor(block);
    playing.cursor.setPosition(block.position() + span.first);
    playing.cursor.setPosition(block.position() + span.last + 1, QTextCursor::KeepAnchor);
    playing.format.setBackground(memo.palette().highlight());
    playing.format.setForeground(memo.palette().highlightedText());
    memo.setExtraSelections({ playing });

    // The scroll bar of a plain text editor counts visual lines; the token's line goes to the
    // middle of the view.
    if (!memo.viewport()->rect().contains(memo.cursorRect(playing.cursor))) {
        const int visibleLines = memo.viewport()->height() / memo.fontMetrics().lineSpacing();
        memo.verticalScrollBar()->setValue(block.firstLineNumber() - visibleLines / 2);
    }
}

void clearPlaying(Memo &memo)
{
    memo.setExtraSelections({});
}

} // namespace play
