#include "score/westerntab.h"

#include "controls/memo.h"
#include "controls/userprompts.h"
#include "notation/marks.h"
#include "notation/notetoken.h"
#include "notation/scorereader.h"
#include "notation/westerntab.h"
#include "notation/words.h"
#include "score/entryplan.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace score {

namespace {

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

// The texts a paste's steps are made of, each made once: a long paste holds few different tabs
// and marks, and a step that shares its text costs no string of its own.
class StepTexts {
public:
    explicit StepTexts(notation::KeyMode keyMode) : m_keyMode(keyMode) { }

    // The token of a tab as written ("-4'"), or nullptr when the word is no tab. Each short
    // spelling is read once and known by its characters; a longer word, which only "<10>'" of the
    // tabs is, and the words past the first few thousand spellings are read each time.
    const QString *token(QStringView tab)
    {
        quint64 key = 0;
        bool keyed = tab.size() <= keyedLength;
        for (qsizetype i = 0; keyed && i < tab.size(); ++i) {
            keyed = !tab.at(i).isNull();
            key = key << 16 | tab.at(i).unicode();
        }
        auto found = keyed ? m_tokens.constFind(key) : m_tokens.cend();
        if (found == m_tokens.cend()) {
            if (!keyed || m_tokens.size() >= keptSpellings) {
                m_unkept = read(tab);
                return m_unkept ? &*m_unkept : nullptr;
            }
            found = m_tokens.insert(key, read(tab));
        }
        return found->has_value() ? &**found : nullptr;
    }
    // Only the usual lengths are kept, so that a word of a million dashes makes one string.
    QString mark(QStringView dashes)
    {
        if (dashes.size() >= keptMarks)
            return dashes.toString();
        while (m_marks.size() <= dashes.size())
            m_marks << QString(m_marks.size(), QChar(notation::lengthDash));
        return m_marks.at(dashes.size());
    }

private:
    // Up to four characters, none of them NUL, make a key of their own.
    static constexpr qsizetype keyedLength = 4;
    static constexpr qsizetype keptSpellings = 4096;
    static constexpr qsizetype keptMarks = 64;

    std::optional<QString> read(QStringView tab) const
    {
        const std::optional<notation::TabNote> note = notation::readWesternTab(tab);
        return note ? std::optional(notation::tokenOfTab(*note, m_keyMode)) : std::nullopt;
    }

    notation::KeyMode m_keyMode;
    QHash<quint64, std::optional<QString>> m_tokens; // by their spellings' characters
    std::optional<QString> m_unkept;
    QStringList m_marks; // by their number of dashes
};

struct PastePlan {
    notation::EntryPlan entry;
    UnreadableWords unreadable;
    bool hasTab = false;
};

// The dashes a word ends with, one eighth each: a tab's or a rest's duration mark.
qsizetype markStart(QStringView word)
{
    qsizetype end = word.size();
    while (end > 0 && word.at(end - 1) == QChar(notation::lengthDash))
        --end;
    return end;
}

PastePlan planPaste(QStringView clipboard, notation::KeyMode keyMode)
{
    PastePlan plan;
    StepTexts texts(keyMode);
    notation::forEachLine(clipboard, [&plan, &texts](QStringView line, int number) {
        if (number > 0)
            plan.entry.addLineBreak();
        for (notation::Word word = notation::nextWord(line, 0); !word.text.isEmpty();
             word = notation::nextWord(line, word.start + word.text.size())) {
            const qsizetype tabEnd = markStart(word.text);
            const QStringView mark = word.text.sliced(tabEnd);
            // A rest is its word with its dashes, as copying writes it; without them it is text.
            if (tabEnd == 1 && word.text.front() == QChar(notation::restMark) && !mark.isEmpty()) {
                plan.entry.addRest(texts.mark(mark));
                plan.hasTab = true;
                continue;
            }
            const QString *token = texts.token(word.text.first(tabEnd));
            if (!token) {
                plan.unreadable.add(word.text, number + 1);
                continue;
            }
            plan.entry.addToken(*token);
            if (!mark.isEmpty())
                plan.entry.addDurationMark(texts.mark(mark));
            plan.hasTab = true;
        }
    });
    return plan;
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
                note->span.first, note->span.last - note->span.first + 1, note->westernTab());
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
    if (!plan.hasTab) {
        prompts.inform(caption, QStringLiteral("クリップボードに欧米式タブがありません。"));
        return;
    }
    if (!enterPlan(memo, plan.entry, prompts, QStringLiteral("欧米式タブを貼り付けています…")))
        return;
    if (!plan.unreadable.isEmpty())
        prompts.inform(caption, plan.unreadable.message());
}

} // namespace score
