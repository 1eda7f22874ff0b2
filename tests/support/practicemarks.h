// What the window shows of a practice, read back for the tests: the colour a token is marked
// with, and the text on top of the result dialog.
#pragma once

#include "controls/memo.h"
#include "practice/resultdialog.h"

#include <QColor>
#include <QLabel>
#include <QTextBlock>
#include <QWidget>

namespace practicemarks {

// The colour of the token at character `first` of line `line`; none when unmarked.
inline QColor colourAt(const Memo &memo, int line, int first)
{
    const int position = memo.document()->findBlockByNumber(line).position() + first;
    for (const QTextEdit::ExtraSelection &selection : memo.extraSelections()) {
        if (selection.cursor.selectionStart() == position)
            return selection.format.background().color();
    }
    return {};
}

// The text on top of the result dialog, a child of `window`; empty while it is not shown.
inline QString shownResult(const QWidget &window)
{
    const auto *dialog
        = window.findChild<practice::ResultDialog *>(QStringLiteral("practiceResult1"));
    if (!dialog || !dialog->isVisible())
        return {};
    return dialog->findChild<QLabel *>(QStringLiteral("resultText1"))->text();
}

} // namespace practicemarks
