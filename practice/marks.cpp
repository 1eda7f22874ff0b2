/*
 * Holds the verdict of each judged token and the token to play now, and draws them as extra
 * selections of the memo. setMark only records a change; showMarks rebuilds the whole list once,
 * so many marks can be set and shown together, while setCurrent and clear show at once. A filter
 * on the viewport answers tooltips.
 */
#include "practice/marks.h"

#include "controls/memo.h"

#include <QHelpEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>

namespace practice {

namespace {

// Selects the columns first to last, inclusive, of the span's line; the cursor is null when that
// line no longer exists, and callers then skip the mark.
QTextCursor cursorOver(const Memo &memo, const notation::TextSpan &span)
{
    const QTextBlock block = memo.document()->findBlockByNumber(span.line);
    if (!block.isValid())
        return {};
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + span.first);
    cursor.setPosition(block.position() + span.last + 1, QTextCursor::KeepAnchor);
    return cursor;
}

} // namespace

ScoreMarks::ScoreMarks(Memo &memo, QObject *parent) : QObject(parent), m_memo(memo)
{
    m_memo.viewport()->installEventFilter(this);
}

QColor ScoreMarks::colourOf(Mark mark)
{
    switch (mark) {
    case Mark::Right:
        return QColor(0xb4, 0xe6, 0xb4);
    case Mark::Close:
        return QColor(0xff, 0xe0, 0x8c);
    case Mark::Wrong:
        break;
    }
    return QColor(0xff, 0xb4, 0xb4);
}

void ScoreMarks::setMark(const notation::TextSpan &span, Mark mark, const QString &tooltip)
{
    // A span at the same line and first column replaces the old entry; an identical one leaves
    // m_changed alone, which spares showMarks the rebuild.
    Judged &judged = m_judged[{ span.line, span.first }];
    if (judged.span == span && judged.mark == mark && judged.tooltip == tooltip)
        return;
    judged = { span, mark, tooltip };
    m_changed = true;
}

void ScoreMarks::setCurrent(const std::optional<notation::TextSpan> &span)
{
    if (span == m_current)
        return;
    m_current = span;
    m_changed = true;
    showMarks();
    if (!span)
        return;
    // The token to play comes into view, its line in the middle, as playback keeps it.
    const QTextCursor cursor = cursorOver(m_memo, *span);
    if (!cursor.isNull() && !m_memo.viewport()->rect().contains(m_memo.cursorRect(cursor))) {
        const int visibleLines = m_memo.viewport()->height() / m_memo.fontMetrics().lineSpacing();
        m_memo.verticalScrollBar()->setValue(cursor.block().firstLineNumber() - visibleLines / 2);
    }
}

void ScoreMarks::clear()
{
    if (m_judged.empty() && !m_current)
        return;
    m_judged.clear();
    m_current.reset();
    m_changed = true;
    showMarks();
}

std::optional<std::pair<Mark, QString>> ScoreMarks::markAt(int line, int column) const
{
    auto after = m_judged.upper_bound({ line, column });
    if (after == m_judged.begin())
        return std::nullopt;
    const Judged &judged = std::prev(after)->second;
    if (judged.span.line != line || column > judged.span.last)
        return std::nullopt;
    return std::pair { judged.mark, judged.tooltip };
}

void ScoreMarks::showMarks()
{
    if (!m_changed)
        return;
    m_changed = false;
    QList<QTextEdit::ExtraSelection> selections;
    for (const auto &[place, judged] : m_judged) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = cursorOver(m_memo, judged.span);
        if (selection.cursor.isNull())
            continue;
        selection.format.setBackground(colourOf(judged.mark));
        selections.append(selection);
    }
    if (m_current) {
        QTextEdit::ExtraSelection current;
        current.cursor = cursorOver(m_memo, *m_current);
        current.format.setBackground(m_memo.palette().highlight());
        current.format.setForeground(m_memo.palette().highlightedText());
        if (!current.cursor.isNull())
            selections.append(current);
    }
    m_memo.setExtraSelections(selections);
}

bool ScoreMarks::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ToolTip || m_judged.empty())
        return QObject::eventFilter(watched, event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QTextCursor cursor = m_memo.cursorForPosition(help->pos());
    // The character under the pointer: the cursor stands before the nearer edge of it.
    const QRect before = m_memo.cursorRect(cursor);
    int column = cursor.positionInBlock();
    // A pointer left of the cursor's x lies on the character before it.
    if (help->pos().x() < before.x() && column > 0)
        --column;
    if (const auto mark = markAt(cursor.blockNumber(), column)) {
        QToolTip::showText(help->globalPos(), mark->second, m_memo.viewport());
        return true;
    }
    QToolTip::hideText();
    return true;
}

} // namespace practice
