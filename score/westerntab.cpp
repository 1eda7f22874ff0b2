#include "score/westerntab.h"

#include "controls/memo.h"
#include "controls/userprompts.h"
#include "notation/marks.h"
#include "notation/scorereader.h"
#include "notation/westerntab.h"
#include "score/linetail.h"
#include "score/scoremarks.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>

namespace score {

namespace {

// One step of a paste: a note token with the dashes that follow it, or a line break.
struct PasteStep {
    QString token; // empty for a line break
    QString dashes;
};

struct PastePlan {
    QList<PasteStep> steps;
    QStringList unreadable; // "<line> 行目: <word>"
    bool hasNote = false;
};

PastePlan planPaste(const QString &clipboard, notation::KeyMode keyMode)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    static const QRegularExpression space(
        QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    PastePlan plan;
    const QStringList lines = clipboard.split(lineBreak);
    for (qsizetype number = 0; number < lines.size(); ++number) {
        if (number > 0)
            plan.steps.append(PasteStep {});
        for (const QString &word : lines.at(number).split(space, Qt::SkipEmptyParts)) {
            qsizetype tabEnd = word.size();
            while (tabEnd > 0 && word.at(tabEnd - 1) == QChar(notation::lengthDash))
                --tabEnd;
            const std::optional<notation::TabNote> note
                = notation::readWesternTab(QStringView(word).first(tabEnd));
            if (!note) {
                plan.unreadable << QString::number(number + 1) + u" 行目: " + word;
                continue;
            }
            plan.steps.append(
                PasteStep { notation::tokenOfTab(*note, keyMode), word.sliced(tabEnd) });
            plan.hasNote = true;
        }
    }
    return plan;
}

// Enters the steps as clicks would, telling the progress of them; false when it was cancelled.
bool enterSteps(LineTail &lines, const QList<PasteStep> &steps, UserPrompts &prompts)
{
    const std::unique_ptr<Progress> progress
        = prompts.showProgress(QStringLiteral("欧米式タブを貼り付けています…"), steps.size());
    for (qsizetype done = 0; done < steps.size(); ++done) {
        if (!progress->advance(done))
            return false;
        const PasteStep &step = steps.at(done);
        if (step.token.isEmpty()) {
            // A first 改行 after a line that has no break yet only ends it, and the next note
            // would still join it; a second one, as a user would click, starts the new line.
            addLineBreak(lines);
            if (!lines.line(lines.lineCount() - 1).isEmpty())
                addLineBreak(lines);
            continue;
        }
        enterNote(lines, step.token);
        if (!step.dashes.isEmpty())
            appendToLastLine(lines, step.dashes);
    }
    return true;
}

} // namespace

QString westernTabText(const Memo &memo)
{
    QStringList lines;
    notation::KeyMode mode = notation::KeyMode::Major;
    for (int i = 0; i < memo.lineCount(); ++i) {
        QString line = memo.line(i);
        notation::ScoreReading reading;
        notation::parseLine(line, i, mode, reading);
        // From the last note back, so that the places of the notes before it stay as read.
        for (auto note = reading.notes.crbegin(); note != reading.notes.crend(); ++note)
            line.replace(
                note->span.first, note->span.last - note->span.first + 1, note->westernTab);
        lines << line;
    }
    QString text = lines.join(u'\n');
    if (memo.text().endsWith(u'\n'))
        text += u'\n';
    return text;
}

void copyAsWesternTab(const Memo &memo)
{
    QGuiApplication::clipboard()->setText(westernTabText(memo));
}

void pasteWesternTab(
    Memo &memo, notation::KeyMode keyMode, UserPrompts &prompts, const QString &caption)
{
    const PastePlan plan = planPaste(QGuiApplication::clipboard()->text(), keyMode);
    if (!plan.hasNote) {
        prompts.inform(caption, QStringLiteral("クリップボードに欧米式タブがありません。"));
        return;
    }
    // Entered into a copy of the score's end, which goes back into the score in one edit once
    // every step is done: a long paste can be called off and leaves the score as it was.
    LineTail lines(memo);
    if (!enterSteps(lines, plan.steps, prompts))
        return;
    lines.putBack(memo);
    if (!plan.unreadable.isEmpty())
        prompts.inform(
            caption, u"欧米式タブとして読めない語を飛ばしました。\n" + plan.unreadable.join(u'\n'));
}

} // namespace score
