#include "controls/memo.h"

#include <QTextBlock>

Memo::Memo(QWidget *parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(NoWrap);
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

int Memo::lineCount() const
{
    const QTextDocument *doc = document();
    return doc->blockCount() - (doc->lastBlock().length() == 1 ? 1 : 0);
}

QString Memo::line(int i) const
{
    if (i < 0)
        return {};
    return document()->findBlockByNumber(i).text();
}

void Memo::setLine(int i, const QString &text)
{
    const QTextBlock block = i < 0 ? document()->firstBlock() : document()->findBlockByNumber(i);
    if (!block.isValid())
        return;
    if (block.length() == 1 && text.isEmpty()) {
        placeCursor(QTextCursor(block));
        return;
    }
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(text);
    // Putting back the same characters is still an edit of the score.
    setModified(true);
    placeCursor(cursor);
}

void Memo::addLine(const QString &text)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    const bool endsWithBreak = document()->lastBlock().length() == 1;
    cursor.beginEditBlock();
    if (endsWithBreak) {
        cursor.insertText(text);
        cursor.insertBlock();
    } else {
        cursor.insertBlock();
        cursor.insertText(text);
    }
    cursor.endEditBlock();
    setModified(true);
    placeCursor(cursor);
}

void Memo::clearLines()
{
    clear();
    setModified(false);
}

QString Memo::text() const
{
    QString result;
    const QTextDocument *doc = document();
    result.reserve(doc->characterCount() + doc->blockCount());
    for (QTextBlock block = doc->firstBlock(); block.isValid(); block = block.next()) {
        if (block != doc->firstBlock())
            result += u"\r\n";
        result += block.text();
    }
    return result;
}

void Memo::loadText(const QString &textWithLfBreaks)
{
    setPlainText(textWithLfBreaks);
}

bool Memo::isModified() const
{
    return document()->isModified();
}

void Memo::setModified(bool modified)
{
    document()->setModified(modified);
}

void Memo::placeCursor(const QTextCursor &cursor)
{
    QTextCursor atEnd = cursor;
    atEnd.clearSelection();
    setTextCursor(atEnd);
    ensureCursorVisible();
}
