#include "controls/memo.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTextBlock>

namespace {

// A text whose line separators are paragraph separators, which the document takes as line
// breaks, each one break of its own however the breaks around it are written.
QString withPlainBreaks(QString text)
{
    return text.replace(QChar::LineSeparator, QChar::ParagraphSeparator);
}

// Whether a key pressed in the text changes it: a character typed, or a key or shortcut that
// deletes, breaks a line, pastes, cuts, undoes or redoes.
bool editsText(const QKeyEvent &key)
{
    for (const QKeySequence::StandardKey edit :
        { QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo,
            QKeySequence::Delete, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
            QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine }) {
        if (key.matches(edit))
            return true;
    }
    switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        return true;
    default:
        break;
    }
    const QString text = key.text();
    return !text.isEmpty() && text.front().isPrint()
        && !key.modifiers().testAnyFlags(Qt::ControlModifier | Qt::MetaModifier);
}

// The standard context menu's items that change the text, by the names the menu gives them.
bool editsText(const QAction &item)
{
    static const QStringList edits { QStringLiteral("edit-undo"), QStringLiteral("edit-redo"),
        QStringLiteral("edit-cut"), QStringLiteral("edit-paste"), QStringLiteral("edit-delete") };
    return edits.contains(item.objectName());
}

} // namespace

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
    const QString old = block.text();
    // Note entry only lengthens the line, so only the new end is inserted: replacing the whole
    // line makes the text area lay out and repaint every line in view, not just this one.
    if (text.startsWith(old)) {
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(text.sliced(old.size()));
    } else {
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(text);
    }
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
    // The raw text is every block's characters as stored, blocks separated by U+2029, which never
    // stands inside a block: typing or pasting one starts a new block. Taking it in one piece costs
    // a fraction of reading the blocks one by one, each a lookup in the document.
    const QString raw = document()->toRawText();
    QString result;
    result.reserve(raw.size() + document()->blockCount());
    qsizetype from = 0;
    for (qsizetype at; (at = raw.indexOf(QChar::ParagraphSeparator, from)) >= 0; from = at + 1) {
        result += QStringView(raw).sliced(from, at - from);
        result += u"\r\n";
    }
    result += QStringView(raw).sliced(from);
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

void Memo::keyPressEvent(QKeyEvent *event)
{
    const bool edits = !isReadOnly() && editsText(*event);
    if (edits)
        emit aboutToEdit();
    // A key's paste has said so already.
    const QScopedValueRollback announced(m_editAnnounced, edits);
    if (event->matches(QKeySequence::InsertLineSeparator)) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QPlainTextEdit::keyPressEvent(&enter);
        event->setAccepted(enter.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void Memo::insertFromMimeData(const QMimeData *source)
{
    if (!m_editAnnounced)
        emit aboutToEdit();
    if (!source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData plain;
    plain.setText(withPlainBreaks(source->text()));
    QPlainTextEdit::insertFromMimeData(&plain);
}

void Memo::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty() || event->replacementLength() > 0)
        emit aboutToEdit();
    const QString commit = withPlainBreaks(event->commitString());
    if (commit == event->commitString()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent plain(event->preeditString(), event->attributes());
    plain.setCommitString(commit, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&plain);
    event->setAccepted(plain.isAccepted());
}

void Memo::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu(event->pos());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's own items act on the text the moment they are triggered, so each item that
    // edits stands behind one that says so first.
    for (QAction *item : menu->actions()) {
        if (!editsText(*item))
            continue;
        auto *announcing = new QAction(item->icon(), item->text(), menu);
        announcing->setObjectName(item->objectName());
        announcing->setShortcut(item->shortcut());
        announcing->setEnabled(item->isEnabled());
        connect(announcing, &QAction::triggered, this, [this, item] {
            emit aboutToEdit();
            const QScopedValueRollback announced(m_editAnnounced, true);
            item->trigger();
        });
        menu->insertAction(item, announcing);
        menu->removeAction(item);
    }
    menu->popup(event->globalPos());
}

void Memo::dropEvent(QDropEvent *event)
{
    // A text moved inside the score leaves its place before the drop's insert announces it.
    const bool edits = !isReadOnly() && canInsertFromMimeData(event->mimeData());
    if (edits && !m_editAnnounced)
        emit aboutToEdit();
    const QScopedValueRollback announced(m_editAnnounced, m_editAnnounced || edits);
    QPlainTextEdit::dropEvent(event);
}

void Memo::mousePressEvent(QMouseEvent *event)
{
    const QTextCursor selection = textCursor();
    const int at = cursorForPosition(event->position().toPoint()).position();
    // As QPlainTextEdit decides it: a press with Shift extends the selection instead.
    m_mightDrag = event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier)
        && !isReadOnly() && selection.hasSelection() && at >= selection.selectionStart()
        && at <= selection.selectionEnd();
    m_pressedAt = event->position().toPoint();
    QPlainTextEdit::mousePressEvent(event);
}

void Memo::mouseMoveEvent(QMouseEvent *event)
{
    if (m_mightDrag && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - m_pressedAt).manhattanLength()
            > QApplication::startDragDistance()) {
        m_mightDrag = false;
        dragSelection();
        return;
    }
    QPlainTextEdit::mouseMoveEvent(event);
}

void Memo::mouseReleaseEvent(QMouseEvent *event)
{
    m_mightDrag = false;
    QPlainTextEdit::mouseReleaseEvent(event);
}

void Memo::dragSelection()
{
    // Follows the text while the drag lasts: a drop inside the score moves it, and leaves this
    // cursor with nothing selected.
    QTextCursor dragged = textCursor();
    auto *drag = new QDrag(this);
    drag->setMimeData(createMimeDataFromSelection());
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    if (action != Qt::MoveAction || !dragged.hasSelection())
        return;
    // Moved out of the score: the text leaves it.
    emit aboutToEdit();
    dragged.removeSelectedText();
}

void Memo::placeCursor(const QTextCursor &cursor)
{
    QTextCursor atEnd = cursor;
    atEnd.clearSelection();
    setTextCursor(atEnd);
    ensureCursorVisible();
}
