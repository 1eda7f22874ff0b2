// The ways into the score's text besides typing, driven as the user drives them: an item of the
// text's own context menu, a text dropped on it, the selection dragged out of it to a window that
// takes it, and a middle click that pastes the mouse selection.
#pragma once

#include "controls/memo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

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

// A window of another program's that takes the text dropped on it, as a move or as a copy.
class DropTarget : public QWidget {
public:
    explicit DropTarget(Qt::DropAction taken) : m_taken(taken)
    {
        setAcceptDrops(true);
        resize(120, 120);
    }
    QString dropped;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override { take(event); }
    void dragMoveEvent(QDragMoveEvent *event) override { take(event); }
    void dropEvent(QDropEvent *event) override
    {
        dropped = event->mimeData()->text();
        take(event);
    }

private:
    void take(QDropEvent *event)
    {
        event->setDropAction(m_taken);
        event->accept();
    }
    Qt::DropAction m_taken;
};

// Whether the platform runs a drag of its own, as an X server's does; the offscreen one ends each
// drag at once, with nothing dropped.
inline bool platformDrags()
{
    return QGuiApplication::platformName() != u"offscreen";
}

// Drags the selected text with the mouse, from inside the selection to `onto` at `to` (in its
// coordinates), and lets the button go there.
inline void dragSelectionTo(Memo &memo, QWidget *onto, QPoint to)
{
    QTextCursor start = memo.textCursor();
    start.setPosition(start.selectionStart() + 1);
    const QPoint from = memo.cursorRect(start).center();
    // The drag runs an event loop of its own until the button is let go.
    QPointer<QWidget> over(onto);
    QTimer::singleShot(50, onto, [over, to] {
        QTest::mouseMove(over, to);
        QTest::mouseMove(over, to + QPoint(1, 0));
        QTest::mouseRelease(over, Qt::LeftButton, {}, to + QPoint(1, 0));
    });
    QTest::mousePress(memo.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(memo.viewport(), from + QPoint(QApplication::startDragDistance() + 10, 0));
}

// Drags the selected text to a window beside the text's that takes it with `taken`; the text the
// window was given, or nothing when the drag never reached it.
inline QString dragSelectionOut(Memo &memo, Qt::DropAction taken)
{
    QWidget *window = memo.window();
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return QString();
    DropTarget target(taken);
    target.move(window->frameGeometry().right() + 40, window->frameGeometry().top());
    target.show();
    if (!QTest::qWaitForWindowExposed(&target))
        return QString();
    dragSelectionTo(memo, &target, target.rect().center());
    return target.dropped;
}

// Drags the selected text to the end of the text, as a move.
inline bool dragSelectionToTheEnd(Memo &memo)
{
    QWidget *window = memo.window();
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    QTextCursor end(memo.document());
    end.movePosition(QTextCursor::End);
    dragSelectionTo(memo, memo.viewport(), memo.cursorRect(end).center() + QPoint(4, 0));
    return true;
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

// Failed: the menu never opened, its item was missing or disabled, or a drag dropped nothing.
enum class RouteTaken { Yes, Failed, NotOnThisPlatform, UnknownRoute };

// Takes one of the ways above by name: a context menu item's ("edit-cut"...), "undo key",
// "redo key", "drag out" (as a move), "drag out copy", "drag to the end" (a move inside the
// text), "drop" or "middle click", the last two with `text`.
inline RouteTaken takeRoute(Memo &memo, const QString &route, const QString &text)
{
    if (route.startsWith(u"edit-") || route == u"select-all")
        return chooseFromContextMenu(memo, route) ? RouteTaken::Yes : RouteTaken::Failed;
    if (route == u"undo key" || route == u"redo key") {
        QTest::keySequence(&memo, route == u"undo key" ? QKeySequence::Undo : QKeySequence::Redo);
        return RouteTaken::Yes;
    }
    if (route.startsWith(u"drag ") && !platformDrags())
        return RouteTaken::NotOnThisPlatform;
    if (route == u"drag out" || route == u"drag out copy") {
        const Qt::DropAction taken = route == u"drag out" ? Qt::MoveAction : Qt::CopyAction;
        return dragSelectionOut(memo, taken).isEmpty() ? RouteTaken::Failed : RouteTaken::Yes;
    }
    if (route == u"drag to the end")
        return dragSelectionToTheEnd(memo) ? RouteTaken::Yes : RouteTaken::Failed;
    if (route == u"drop") {
        dropText(memo, text);
        return RouteTaken::Yes;
    }
    if (route == u"middle click")
        return middleClickPaste(memo, text) ? RouteTaken::Yes : RouteTaken::NotOnThisPlatform;
    return RouteTaken::UnknownRoute;
}
