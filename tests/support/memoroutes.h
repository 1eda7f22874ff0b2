// The ways into the score's text besides typing, driven as the user drives them: an item of the
// text's own context menu, a text dropped on it, and a middle click that pastes the mouse
// selection.
#pragma once

#include "controls/memo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>

// Opens the context menu over the text and chooses the item of that name ("edit-cut",
// "edit-undo"...); false when the menu never opened or has no such item enabled.
inline bool chooseFromContextMenu(Memo &memo, const QString &item)
{
    const QPoint at(4, 4);
    QContextMenuEvent event(
        QContextMenuEvent::Mouse, at, memo.viewport()->mapToGlobal(at), Qt::NoModifier);
    QCoreApplication::sendEvent(memo.viewport(), &event);
    QMenu *menu = memo.findChild<QMenu *>();
    if (!menu)
        return false;
    QAction *chosen = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->objectName() == item)
            chosen = action;
    }
    const bool found = chosen && chosen->isEnabled();
    if (found)
        chosen->trigger();
    menu->close();
    delete menu;
    return found;
}

// Drops a text from another program at the start of the first line.
inline void dropText(Memo &memo, const QString &text)
{
    QMimeData data;
    data.setText(text);
    const QPoint at = memo.cursorRect(QTextCursor(memo.document())).topLeft();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(memo.viewport(), &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(memo.viewport(), &drop);
}

// Pastes the mouse selection with a middle click at the start of the first line; false where
// the platform keeps no mouse selection.
inline bool middleClickPaste(Memo &memo, const QString &selected)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        return false;
    clipboard->setText(selected, QClipboard::Selection);
    const QPoint at = memo.cursorRect(QTextCursor(memo.document())).center();
    QTest::mouseClick(memo.viewport(), Qt::MiddleButton, {}, at);
    return true;
}

// Failed: the menu never opened, or its item was missing or disabled.
enum class RouteTaken { Yes, Failed, NotOnThisPlatform, UnknownRoute };

// Takes one of the ways above by name: a context menu item's ("edit-cut"...), "undo key",
// "redo key", "drop" or "middle click", the last two with `text`.
inline RouteTaken takeRoute(Memo &memo, const QString &route, const QString &text)
{
    if (route.startsWith(u"edit-") || route == u"select-all")
        return chooseFromContextMenu(memo, route) ? RouteTaken::Yes : RouteTaken::Failed;
    if (route == u"undo key" || route == u"redo key") {
        QTest::keySequence(&memo, route == u"undo key" ? QKeySequence::Undo : QKeySequence::Redo);
        return RouteTaken::Yes;
    }
    if (route == u"drop") {
        dropText(memo, text);
        return RouteTaken::Yes;
    }
    if (route == u"middle click")
        return middleClickPaste(memo, text) ? RouteTaken::Yes : RouteTaken::NotOnThisPlatform;
    return RouteTaken::UnknownRoute;
}
