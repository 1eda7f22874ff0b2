#include "score/westerntab.h"

#include "controls/memo.h"
#include "controls/userprompts.h"
#include "notation/marks.h"
#include "notation/scorereader.h"
#include "notation/westerntab.h"
#include "notation/words.h"
#include "score/linetail.h"
#include "score/scoremarks.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

namespace score {

namespace {

// One step of a paste: a note token with the dashes that follow it, or a line break.
struct PasteStep {
    QString token; // empty for a line break
    QString dashes;
};

// The words a paste leaves out. The message names only the first few, so that its box fits the
// screen whatever the clipboard holds: a word is kept only while there is room for it, and the
// rest are only counted.
class UnreadableWords {
public:
    void add(QStringView word, int line)
    {
        if (m_named.size() < namedWords)
            m_named << QString::number(line) + u" 行目: " + shortened(word);
        ++m_count;
    }
    bool isEmpty() const { return m_count == 0; }
    QString message() const
    {
        QString text = u"欧米式タブとして読めない語を飛ばしました。\n"_s + m_named.join(u'\n');
        if (m_count > m_named.size())
            text += u"\nほかに "_s + QString::number(m_count - m_named.size())
                + u" 語を飛ばしました。"_s;
        return text;
    }

private:
    static constexpr qsizetype namedWords = 10;
    static constexpr qsizetype longestWord = 20;

    // A long word is cut after its first characters, never inside a surrogate pair.
    static QString shortened(QStringView word)
    {
        if (word.size() <= longestWord)
            return word.toString();
        qsizetype cut = longestWord;
        if (word.at(cut - 1).isHighSurrogate())
            --cut;
        return word.first(cut) + u'…';
    }

    QStringList m_named; // "<line> 行目: <word>"
    qsizetype m_count = 0;
};

struct PastePlan {
    QList<PasteStep> steps;
    UnreadableWords unreadable;
    bool hasNote = false;
};

PastePlan planPaste(QStringView clipboard, notation::KeyMode keyMode)
{
    PastePlan plan;
    notation::forEachLine(clipboard, [&plan, keyMode](QStringView line, int number) {
        if (number > 0)
            plan.steps.append(PasteStep {});
        for (notation::Word word = notation::nextWord(line, 0); !word.text.isEmpty();
             word = notation::nextWord(line, word.start + word.text.size())) {
            qsizetype tabEnd = word.text.size();
            while (tabEnd > 0 && word.text.at(tabEnd - 1) == QChar(notation::lengthDash))
                --tabEnd;
            const std::optional<notation::TabNote> note
                = notation::readWesternTab(word.text.first(tabEnd));
            if (!note) {
                plan.unreadable.add(word.text, number + 1);
                continue;
            }
            plan.steps.append(PasteStep {
                notation::tokenOfTab(*note, keyMode), word.text.sliced(tabEnd).toString() });
            plan.hasNote = true;
        }
    });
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
        prompts.inform(caption, plan.unreadable.message());
}

} // namespace score
