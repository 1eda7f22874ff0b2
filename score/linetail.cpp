#include "score/linetail.h"

#include "controls/memo.h"

#include <QTextBlock>
#include <QTextDocument>

namespace score {

namespace {

// The blocks a step may change: the last, and the line before an ending line break.
constexpr int changingBlocks = 2;

// An undo item that does nothing, put last in an edit so that the edit stays an undo step of its
// own. The text area joins an insert to the undo step before it when it continues that step's last
// insert, even when that step is an edit of many parts: without it, a note clicked or a mark added
// right after the edit would be taken back together with it.
class StepEnd : public QAbstractUndoItem {
public:
    void undo() override { }
    void redo() override { }
};

} // namespace

LineTail::LineTail(const Memo &memo)
{
    const QTextDocument &document = *memo.document();
    m_firstBlock = std::max(0, document.blockCount() - changingBlocks);
    for (QTextBlock block = document.findBlockByNumber(m_firstBlock); block.isValid();
         block = block.next())
        m_blocks << block.text();
}

int LineTail::lineCount() const
{
    return m_firstBlock + int(m_settled.size() + m_blocks.size())
        - (m_blocks.constLast().isEmpty() ? 1 : 0);
}

QString LineTail::line(int i) const
{
    const int at = i - m_firstBlock - int(m_settled.size());
    return at >= 0 && at < m_blocks.size() ? m_blocks.at(at) : QString();
}

void LineTail::setLine(int i, const QString &text)
{
    // Line -1 of an empty text is its one block.
    const int at = std::max(0, i - m_firstBlock - int(m_settled.size()));
    if (at < m_blocks.size())
        m_blocks[at] = text;
}

void LineTail::appendToLine(int i, const QString &text)
{
    const int at = std::max(0, i - m_firstBlock - int(m_settled.size()));
    if (at < m_blocks.size())
        m_blocks[at] += text;
}

void LineTail::addLine(const QString &text)
{
    if (m_blocks.constLast().isEmpty()) {
        m_blocks.last() = text;
        m_blocks << QString();
    } else {
        m_blocks << text;
    }
    while (m_blocks.size() > changingBlocks)
        m_settled << m_blocks.takeFirst();
}

void LineTail::putBack(Memo &memo) const
{
    QTextCursor cursor(memo.document()->findBlockByNumber(m_firstBlock));
    // One edit block, whose first part cannot join the step before it, ended by StepEnd, which
    // nothing after it can join.
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    QString text = m_settled.join(u'\n');
    if (!m_settled.isEmpty())
        text += u'\n';
    text += m_blocks.join(u'\n');
    cursor.insertText(text);
    memo.document()->appendUndoItem(new StepEnd);
    cursor.endEditBlock();
    memo.setModified(true);
    memo.setTextCursor(cursor);
    memo.ensureCursorVisible();
}

} // namespace score
