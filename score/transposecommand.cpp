#include "score/transposecommand.h"

#include "controls/memo.h"
#include "controls/userprompts.h"
#include "notation/scorereader.h"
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

// Replaces the tokens, one edit per line from its first change to its last, all in one undo
// step: a long score has a few notes on each of many lines, and an edit costs the same whatever
// its length.
void applyChanges(Memo &memo, const QList<notation::TokenChange> &changes)
{
    QTextDocument *document = memo.document();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // From the last line back, so that no edit moves the text of one still to come.
    for (qsizetype last = changes.size() - 1; last >= 0;) {
        const int line = changes.at(last).span.line;
        qsizetype first = last;
        while (first > 0 && changes.at(first - 1).span.line == line)
            --first;
        const QTextBlock block = document->findBlockByNumber(line);
        const int from = changes.at(first).span.first;
        const int to = changes.at(last).span.last + 1;
        QString replaced;
        int at = from;
        for (qsizetype i = first; i <= last; ++i) {
            const notation::TokenChange &change = changes.at(i);
            replaced += QStringView(block.text()).sliced(at, change.span.first - at);
            replaced += change.token;
            at = change.span.last + 1;
        }
        cursor.setPosition(block.position() + from);
        cursor.setPosition(block.position() + to, QTextCursor::KeepAnchor);
        cursor.insertText(replaced);
        last = first - 1;
    }
    cursor.endEditBlock();
}

// The notes of the lines, read line by line from the score's start for the key mode, telling
// progress of the lines read; nothing when it was cancelled.
std::optional<notation::Passage> readPassage(
    const Memo &memo, const LineRange &lines, Progress &progress)
{
    notation::Passage passage;
    notation::KeyMode mode = notation::KeyMode::Major;
    notation::ScoreReading reading;
    for (QTextBlock block = memo.document()->begin();
         block.isValid() && block.blockNumber() <= lines.last; block = block.next()) {
        if (!progress.advance(block.blockNumber()))
            return std::nullopt;
        reading.notes.clear();
        reading.rests.clear();
        reading.problems.clear();
        notation::parseLine(block.text(), block.blockNumber(), mode, reading);
        for (const notation::NoteEvent &note : std::as_const(reading.notes)) {
            if (block.blockNumber() < lines.first)
                passage.holeBefore = note.hole;
            else
                passage.notes.append(note);
        }
    }
    return passage;
}

} // namespace

void transposeNotes(Memo &memo, UserPrompts &prompts, const QString &caption)
{
    const LineRange lines = selectedLines(memo);
    std::optional<notation::Passage> read;
    {
        const std::unique_ptr<Progress> progress
            = prompts.showProgress(QStringLiteral("楽譜を読んでいます…"), lines.last + 1);
        read = readPassage(memo, lines, *progress);
    }
    if (!read)
        return;
    const notation::Passage &passage = *read;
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
