#include "notation/scorereader.h"

#include "notation/charttables.h"
#include "notation/marks.h"
#include "notation/notetoken.h"
#include "notation/pitch.h"
#include "notation/westerntab.h"
#include "notation/words.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <optional>

namespace notation {

namespace {

constexpr int holeCount = 10;
// A note written without a duration mark lasts a quarter.
constexpr int unmarkedEighths = 2;

bool isOpening(QChar c)
{
    return c == u'(' || c == u'（';
}

bool isClosing(QChar c)
{
    return c == u')' || c == u'）';
}

bool isColon(QChar c)
{
    return c == u':' || c == u'：';
}

// The value of an ASCII or full-width digit, or -1.
int digitValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'０' && c <= u'９')
        return c.unicode() - u'０';
    return -1;
}

// What the four charts give on one hole in one row: the pitch of each chart's cell there (none
// for a blank cell), and the tab of a note played so.
struct HoleRow {
    std::array<int, 2> pitches { -1, -1 };
    QString tab;
};

class ChartNotes {
public:
    ChartNotes()
    {
        for (const ChartTable *chart : { &major, &minor, &bend, &over }) {
            for (int row = 1; row < rowCount; ++row) {
                const RowLabel label = *readRowLabel(cellText(*chart, 0, row));
                for (int hole = 1; hole <= holeCount; ++hole)
                    add(label, hole, cellText(*chart, hole, row));
            }
        }
    }
    const HoleRow &at(RowLabel label, int hole) const { return m_places.at(index(label, hole)); }

private:
    static std::size_t index(RowLabel label, int hole)
    {
        return std::size_t((int(label.technique) * 2 + int(label.breath)) * holeCount + hole - 1);
    }
    void add(RowLabel label, int hole, const QString &cell)
    {
        HoleRow &place = m_places.at(index(label, hole));
        place.tab = westernTab(hole, label.breath, label.technique);
        const std::optional<NoteName> note = readNoteName(cell);
        if (!note)
            return;
        const int pitch = nearestPitch(note->pitchClass, naturalPitch(hole, label.breath));
        *std::find(place.pitches.begin(), place.pitches.end(), -1) = pitch;
    }

    std::array<HoleRow, 3 * 2 * holeCount> m_places;
};

const ChartNotes &chartNotes()
{
    static const ChartNotes notes;
    return notes;
}

// The key mode a line switches to when it starts with a mode line, and the mode line's length.
struct ModeSwitch {
    KeyMode mode;
    qsizetype length;
};

std::optional<ModeSwitch> modeSwitchAt(QStringView line)
{
    static const std::array<std::pair<KeyMode, QString>, 2> modeLines { {
        { KeyMode::Major, modeLine(KeyMode::Major) },
        { KeyMode::Minor, modeLine(KeyMode::Minor) },
    } };
    if (!line.startsWith(u'='))
        return std::nullopt;
    for (const auto &[mode, text] : modeLines) {
        if (line.startsWith(text))
            return ModeSwitch { mode, text.size() };
    }
    return std::nullopt;
}

// A word shaped like a token: a note name, an opening parenthesis, then a colon and a closing
// parenthesis before any other opening one. Hole and label are the texts on either side of the
// colon, without the spaces around them.
struct TokenShape {
    NoteName note;
    qsizetype first; // the note name's first character
    qsizetype close; // the closing parenthesis
    QStringView hole;
    QStringView label;
};

// The hole and the label as written, joined: one of a few dozen texts (a hole of 1 to 10 in ASCII
// or full-width digits, a known row label), kept in a small table of this thread's so that a
// note shares its text with the notes written alike, where a text of its own would cost an
// allocation and its memory for each note of the score.
QString sharedHoleAndLabel(QStringView hole, QStringView label)
{
    constexpr std::size_t tableSize = 64;
    thread_local std::array<QString, tableSize> recent;
    QString &slot = recent[(qHash(hole) * 31 + qHash(label)) % tableSize];
    if (slot.size() != hole.size() + label.size() || !QStringView(slot).startsWith(hole)
        || !QStringView(slot).endsWith(label)) {
        slot = hole.toString();
        slot += label;
    }
    return slot;
}

std::optional<TokenShape> tokenAt(QStringView line, qsizetype at)
{
    const std::optional<NoteName> note = readNoteName(line.sliced(at));
    if (!note)
        return std::nullopt;
    const qsizetype open = at + note->length;
    if (open >= line.size() || !isOpening(line.at(open)))
        return std::nullopt;
    qsizetype colon = -1;
    for (qsizetype i = open + 1; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (isClosing(c)) {
            if (colon < 0)
                return std::nullopt;
            return TokenShape { *note, at, i,
                withoutSeparatorsAround(line.sliced(open + 1, colon - open - 1)),
                withoutSeparatorsAround(line.sliced(colon + 1, i - colon - 1)) };
        }
        if (isOpening(c))
            return std::nullopt;
        if (colon < 0 && isColon(c))
            colon = i;
    }
    return std::nullopt;
}

qsizetype endOfDashes(QStringView line, qsizetype at)
{
    while (at < line.size() && line.at(at) == QChar(lengthDash))
        ++at;
    return at;
}

// The hole a hole text names, or the reason it names none.
struct Hole {
    int number = 0;
    QString problem;
};

Hole readHole(QStringView text)
{
    if (text.isEmpty())
        return { 0, QStringLiteral("穴の番号がありません") };
    int number = 0;
    for (const QChar c : text) {
        const int digit = digitValue(c);
        if (digit < 0)
            return { 0, u"「" + text + u"」は穴の番号ではありません" };
        number = std::min(number * 10 + digit, holeCount + 1);
    }
    if (number < 1 || number > holeCount)
        return { 0, text + u"番の穴はありません" };
    return { number, {} };
}

class LineReader {
public:
    LineReader(QStringView line, int lineNumber, KeyMode mode, ScoreReading &into)
        : m_line(line), m_lineNumber(lineNumber), m_mode(mode), m_into(into)
    {
    }

    // Reads the line from `at`, the first character after any mode line.
    void read(qsizetype at)
    {
        bool wordStart = true;
        while (at < m_line.size()) {
            const QChar c = m_line.at(at);
            if (isWordSeparator(c)) {
                wordStart = true;
                ++at;
            } else if (c == QChar(lengthDash) && wordStart) {
                at = readDashWord(at);
                wordStart = false;
            } else if (wordStart && restAt(at)) {
                at = readRest(at);
                wordStart = false;
            } else if (const std::optional<TokenShape> token = tokenAt(m_line, at)) {
                at = readToken(*token);
                wordStart = false;
            } else {
                wordStart = false;
                ++at;
            }
        }
    }

private:
    // Dashes at the start of a word: a mark without a note when nothing but a space, the end of
    // the line or a note follows them; otherwise part of a word of text.
    qsizetype readDashWord(qsizetype at)
    {
        const qsizetype end = endOfDashes(m_line, at);
        if (endsDashWord(end))
            report(at, end - 1, QStringLiteral("音符のない長さ記号です"));
        return end;
    }

    // Whether a rest starts at `at`, the start of a word: "休" and its dashes, ended as a word of
    // dashes is.
    bool restAt(qsizetype at) const
    {
        if (m_line.at(at) != QChar(restMark))
            return false;
        const qsizetype end = endOfDashes(m_line, at + 1);
        return end > at + 1 && endsDashWord(end);
    }

    // Reads the rest at `at`; returns where the text after its dashes starts.
    qsizetype readRest(qsizetype at)
    {
        const qsizetype end = endOfDashes(m_line, at + 1);
        m_into.rests.append(RestEvent { span(at, at), int(end - (at + 1)) });
        return end;
    }

    // Whether a run of dashes ending at `end` ends a word: a space, the line's end or a note
    // follows it.
    bool endsDashWord(qsizetype end) const
    {
        return end == m_line.size() || isWordSeparator(m_line.at(end))
            || tokenAt(m_line, end).has_value();
    }

    // Reads a token and the dashes after it; returns where the text after them starts.
    qsizetype readToken(const TokenShape &token)
    {
        const qsizetype dashesEnd = endOfDashes(m_line, token.close + 1);
        const Hole hole = readHole(token.hole);
        if (!hole.problem.isEmpty()) {
            report(token.first, token.close, hole.problem);
            return dashesEnd;
        }
        const std::optional<RowLabel> label = readRowLabel(token.label);
        if (!label) {
            report(token.first, token.close,
                token.label.isEmpty() ? QStringLiteral("吹き方（ふ・す）がありません")
                                      : u"「" + token.label + u"」という吹き方はありません");
            return dashesEnd;
        }
        const HoleRow &place = chartNotes().at(*label, hole.number);
        const int pitch
            = nearestPitch(token.note.pitchClass, naturalPitch(hole.number, label->breath));
        if (std::find(place.pitches.begin(), place.pitches.end(), pitch) == place.pitches.end()) {
            report(token.first, token.close,
                token.hole + u"番の穴の「" + token.label + u"」に"
                    + m_line.sliced(token.first, token.note.length) + u"はありません");
            return dashesEnd;
        }
        const qsizetype dashes = dashesEnd - (token.close + 1);
        m_into.notes.append(NoteEvent { hole.number, label->breath, label->technique, pitch,
            dashes > 0 ? int(dashes) : unmarkedEighths, span(token.first, token.close), m_mode,
            token.note.alter, sharedHoleAndLabel(token.hole, token.label) });
        return dashesEnd;
    }

    TextSpan span(qsizetype first, qsizetype last) const
    {
        return { m_lineNumber, int(first), int(last) };
    }
    void report(qsizetype first, qsizetype last, const QString &reason)
    {
        m_into.problems.append(ReadProblem {
            span(first, last), m_line.sliced(first, last - first + 1).toString(), reason });
    }

    const QStringView m_line;
    const int m_lineNumber;
    const KeyMode m_mode;
    ScoreReading &m_into;
};

} // namespace

void parseLine(QStringView line, int lineNumber, KeyMode &mode, ScoreReading &into)
{
    qsizetype at = 0;
    if (const std::optional<ModeSwitch> modeSwitch = modeSwitchAt(line)) {
        mode = modeSwitch->mode;
        at = modeSwitch->length;
        into.modeChanges.append(ModeChange { lineNumber, mode });
    }
    LineReader(line, lineNumber, mode, into).read(at);
}

QString NoteEvent::westernTab() const
{
    if (hole < 1 || hole > holeCount)
        return {};
    return chartNotes().at(RowLabel { breath, technique }, hole).tab;
}

ScoreReading parseScore(QStringView text)
{
    ScoreReading reading;
    // Room for as many notes as the text can hold, so that on a long score the list does not
    // grow by copying itself again and again: each note ends in a closing parenthesis and takes
    // at least six characters, "ド(4:ふ)".
    const qsizetype closings = std::count_if(text.begin(), text.end(), isClosing);
    reading.notes.reserve(std::min(closings, text.size() / 6));
    KeyMode mode = KeyMode::Major;
    forEachLine(text, [&mode, &reading](QStringView line, int number) {
        parseLine(line, number, mode, reading);
    });
    return reading;
}

} // namespace notation
