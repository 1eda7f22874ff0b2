#include "score/transposecommand.h"

#include "controls/memo.h"
#include "controls/userprompts.h"
#include "notation/transposition.h"
#include "score/transposedialog.h"

#include <QTextBlock>

namespace score {

namespace {

struct LineRange {
    int first;
    int last;
};

LineRange selectedLines(const Memo &memo)
{
    const QTextDocument *document = memo.document();
    const QTextCursor cursor = memo.textCursor();
    if (!cursor.hasSelection())
        return { 0, document->blockCount() - 1 };
    const QTextBlock first = document->findBlock(cursor.selectionStart());
    QTextBlock last = document->findBlock(cursor.selectionEnd());
    // Lines selected with Shift+Down end at the start of the line below them, which is not one
    // of them.
    if (last != first && cursor.selectionEnd() == last.position())
        last = last.previous();
    return { first.blockNumber(), last.blockNumber() };
}

QString unplayableMessage(const Memo &memo, int count, const notation::TextSpan &first)
{
    return QStringLiteral("%1 個の音符は移調できませんでした。最初は %2 行目の「%3」です。")
        .arg(count)
        .arg(first.line + 1)
        .arg(memo.line(first.line).mid(first.first, first.last - first.first + 1));
}

void applyChanges(Memo &memo, const QList<notation::TokenChange> &changes)
{
    QTextDocument *document = memo.document();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // From the last change back, so that no change moves the text of one still to come.
    for (auto change = changes.crbegin(); change != changes.crend(); ++change) {
        const int start
            = document->findBlockByNumber(change->span.line).position() + change->span.first;
        cursor.setPosition(start);
        cursor.setPosition(
            start + change->span.last - change->span.first + 1, QTextCursor::KeepAnchor);
        cursor.insertText(change->token);
    }
    cursor.endEditBlock();
}

} // namespace

void transposeNotes(Memo &memo, UserPrompts &prompts, const QString &caption)
{
    const LineRange lines = selectedLines(memo);
    const notation::Passage passage = notation::readPassage(memo.text(), lines.first, lines.last);
    TransposeDialog dialog(passage, memo.window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const notation::Transposition transposition = notation::transpose(passage, dialog.shift());
    // Named before the change, while its line still reads as when it was found.
    const QString unplayable = transposition.firstUnplayable
        ? unplayableMessage(memo, transposition.counts.unplayable, *transposition.firstUnplayable)
        : QString();
    if (!transposition.changes.isEmpty())
        applyChanges(memo, transposition.changes);
    if (!unplayable.isEmpty())
        prompts.inform(caption, unplayable);
}

} // namespace score
