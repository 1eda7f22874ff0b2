// The score reader on any score file: it never crashes, and what it reports holds up against the
// text. Every span lies inside its line; the text at a note's span, read on its own, is the same
// note, and the dashes after it in the line are its length; the text at a problem's span, read on
// its own, is the same problem. A rest's span is its "休", and the dashes after it are its
// length. Spans come in the order of the text and never overlap, and each note has the key mode
// of the last mode line above it or on its line.
//
// The input is decoded as CP932, the way a score file is read, so that the tokens of the
// starting inputs are read as tokens.
#include "notation/notetoken.h"
#include "notation/scorereader.h"
#include "text/cp932.h"

#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using notation::KeyMode;
using notation::TextSpan;

void check(bool condition, const char *what, const QByteArray &input, const TextSpan &span)
{
    if (condition)
        return;
    std::fprintf(stderr, "%s at line %d, characters %d to %d\ninput: %s\n", what, span.line,
        span.first, span.last, input.toHex(' ').constData());
    std::abort();
}

// The lines of a text, each break (CR LF, LF or a lone CR) ending one.
QStringList linesOf(const QString &text)
{
    QString lfText = text;
    lfText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lfText.replace(u'\r', u'\n');
    return lfText.split(u'\n');
}

bool inside(const TextSpan &span, const QStringList &lines)
{
    return span.line >= 0 && span.line < lines.size() && span.first >= 0 && span.first <= span.last
        && span.last < lines.at(span.line).size();
}

QString textAt(const TextSpan &span, const QStringList &lines)
{
    return lines.at(span.line).mid(span.first, span.last - span.first + 1);
}

// The key mode at the start of each line's notes, from the mode lines as the program writes
// them.
QList<KeyMode> modesOf(const QStringList &lines)
{
    QList<KeyMode> modes;
    KeyMode mode = KeyMode::Major;
    for (const QString &line : lines) {
        if (line.startsWith(u"=== Major ==="))
            mode = KeyMode::Major;
        else if (line.startsWith(u"=== Minor ==="))
            mode = KeyMode::Minor;
        modes << mode;
    }
    return modes;
}

int dashesAfter(const TextSpan &span, const QStringList &lines)
{
    const QString &line = lines.at(span.line);
    int count = 0;
    while (span.last + 1 + count < line.size() && line.at(span.last + 1 + count) == u'-')
        ++count;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = cp932::decode(input);
    const notation::ScoreReading reading = notation::parseScore(text);
    const QStringList lines = linesOf(text);
    const QList<KeyMode> modes = modesOf(lines);

    QList<TextSpan> spans;
    for (const notation::NoteEvent &note : reading.notes) {
        check(inside(note.span, lines), "a note's span is outside its line", input, note.span);
        const QString word = textAt(note.span, lines);
        const notation::ScoreReading alone = notation::parseScore(word);
        check(alone.problems.isEmpty() && alone.notes.size() == 1,
            "the text at a note's span is not one note", input, note.span);
        const notation::NoteEvent &again = alone.notes.first();
        check(again.hole == note.hole && again.breath == note.breath
                && again.technique == note.technique && again.pitch == note.pitch
                && again.westernTab() == note.westernTab()
                && again.span == TextSpan { 0, 0, int(word.size()) - 1 },
            "the text at a note's span reads as another note", input, note.span);
        check(note.hole >= 1 && note.hole <= 10 && note.pitch >= 60 && note.pitch <= 97,
            "a note off the harmonica", input, note.span);
        const int dashes = dashesAfter(note.span, lines);
        check(note.eighths == (dashes > 0 ? dashes : 2), "a note's length is not its dashes", input,
            note.span);
        check(note.keyMode == modes.at(note.span.line), "a note's key mode is not the mode line's",
            input, note.span);
        spans << note.span;
    }
    for (const notation::RestEvent &rest : reading.rests) {
        check(inside(rest.span, lines) && rest.span.first == rest.span.last
                && textAt(rest.span, lines) == QChar(notation::restMark),
            "a rest's span is not its 休", input, rest.span);
        check(rest.eighths > 0 && rest.eighths == dashesAfter(rest.span, lines),
            "a rest's length is not its dashes", input, rest.span);
        spans << rest.span;
    }
    for (const notation::ReadProblem &problem : reading.problems) {
        check(inside(problem.span, lines), "a problem's span is outside its line", input,
            problem.span);
        check(textAt(problem.span, lines) == problem.word, "a problem's word is not its span",
            input, problem.span);
        const notation::ScoreReading alone = notation::parseScore(problem.word);
        check(alone.notes.isEmpty() && alone.problems.size() == 1
                && alone.problems.first().reason == problem.reason,
            "the text at a problem's span is not the same problem", input, problem.span);
        spans << problem.span;
    }

    const auto before = [](const TextSpan &a, const TextSpan &b) {
        return a.line < b.line || (a.line == b.line && a.last < b.first);
    };
    for (qsizetype i = 1; i < reading.notes.size(); ++i)
        check(before(reading.notes.at(i - 1).span, reading.notes.at(i).span),
            "notes out of order or overlapping", input, reading.notes.at(i).span);
    for (qsizetype i = 1; i < reading.rests.size(); ++i)
        check(before(reading.rests.at(i - 1).span, reading.rests.at(i).span), "rests out of order",
            input, reading.rests.at(i).span);
    for (qsizetype i = 1; i < reading.problems.size(); ++i)
        check(before(reading.problems.at(i - 1).span, reading.problems.at(i).span),
            "problems out of order or overlapping", input, reading.problems.at(i).span);
    std::sort(spans.begin(), spans.end(), [](const TextSpan &a, const TextSpan &b) {
        return a.line != b.line ? a.line < b.line : a.first < b.first;
    });
    for (qsizetype i = 1; i < spans.size(); ++i)
        check(before(spans.at(i - 1), spans.at(i)), "a note, a rest or a problem overlap", input,
            spans.at(i));
    return 0;
}
