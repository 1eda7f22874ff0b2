/*
 * Picks the notes and read problems that Play uses. Every line up to the end of the range is
 * parsed in order, carrying the key mode from line to line, and only items whose span lies wholly
 * within the range are kept. Without a selection, the range runs from the start of the cursor's
 * line past every line.
 */
#include "sound/playrange.h"

#include "controls/memo.h"

#include <QTextBlock>
#include <limits>

namespace sound {

namespace {

// A place in the text as (line, character).
using Place = std::pair<int, int>;

bool inside(const notation::TextSpan &span, Place from, Place to)
{
    return Place(span.line, span.first) >= from && Place(span.line, span.last) < to;
}

Place placeOf(const QTextDocument &document, int position)
{
    const QTextBlock block = document.findBlock(position);
    return { block.blockNumber(), position - block.position() };
}

} // namespace

notation::ScoreReading playRange(const Memo &memo)
{
    const QTextCursor cursor = memo.textCursor();
    const QTextDocument &document = *memo.document();
    Place from { document.findBlock(cursor.position()).blockNumber(), 0 };
    Place to { std::numeric_limits<int>::max(), 0 };
    if (cursor.hasSelection()) {
        from = placeOf(document, cursor.selectionStart());
        to = placeOf(document, cursor.selectionEnd());
    }
    notation::ScoreReading range;
    notation::KeyMode mode = notation::KeyMode::Major;
    // Lines before the range are parsed too, so that mode carries the key mode in force into it.
    for (QTextBlock block = document.begin(); block.isValid() && block.blockNumber() <= to.first;
         block = block.next()) {
        notation::ScoreReading line;
        notation::parseLine(block.text(), block.blockNumber(), mode, line);
        for (const notation::NoteEvent &note : std::as_const(line.notes)) {
            if (inside(note.span, from, to))
                range.notes.append(note);
        }
        for (const notation::ReadProblem &problem : std::as_const(line.problems)) {
            if (inside(problem.span, from, to))
                range.problems.append(problem);
        }
    }
    return range;
}

QString problemMessage(const notation::ReadProblem &problem)
{
    return QStringLiteral("読めない音符: ") + problem.word + QStringLiteral(" (行 ")
        + QString::number(problem.span.line + 1) + u')';
}

} // namespace sound
