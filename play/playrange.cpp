/*
 * Parses the score line by line from its top down to the range's last line and keeps the notes,
 * rests and problems whose spans lie inside the range. Lines above the range are parsed too, so
 * that the key mode they set carries into it. Progress is advanced once per line and can cancel
 * the read. Places are (line, character) pairs compared lexicographically.
 */
#include "play/playrange.h"

#include "controls/memo.h"
#include "controls/progress.h"

#include <QTextBlock>
#include <algorithm>
#include <limits>

namespace play {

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

// The places the range runs from and to.
std::pair<Place, Place> rangeOf(const Memo &memo)
{
    const QTextCursor cursor = memo.textCursor();
    const QTextDocument &document = *memo.document();
    if (cursor.hasSelection())
        return { placeOf(document, cursor.selectionStart()),
            placeOf(document, cursor.selectionEnd()) };
    // With no selection the range starts at column 0 of the cursor's line and ends at a line that
    // no block reaches, so every later token falls inside it.
    return { { document.findBlock(cursor.position()).blockNumber(), 0 },
        { std::numeric_limits<int>::max(), 0 } };
}

} // namespace

int playRangeLines(const Memo &memo)
{
    // The min turns that unreachable line into the last block, and +1 turns the line index into a
    // count.
    return std::min(rangeOf(memo).second.first, memo.document()->blockCount() - 1) + 1;
}

std::optional<notation::ScoreReading> playRange(const Memo &memo, Progress &progress)
{
    const auto [from, to] = rangeOf(memo);
    notation::ScoreReading range;
    // One line's reading, its lists kept from line to line so that they are not made anew.
    notation::ScoreReading line;
    notation::KeyMode mode = notation::KeyMode::Major;
    for (QTextBlock block = memo.document()->begin();
         block.isValid() && block.blockNumber() <= to.first; block = block.next()) {
        if (!progress.advance(block.blockNumber()))
            return std::nullopt;
        line.notes.clear();
        line.rests.clear();
        line.problems.clear();
        notation::parseLine(block.text(), block.blockNumber(), mode, line);
        // Lines above the range are still parsed, only for the key mode that parseLine carries in
        // `mode`.
        if (block.blockNumber() < from.first)
            continue;
        for (notation::NoteEvent &note : line.notes) {
            if (inside(note.span, from, to))
                range.notes.append(std::move(note));
        }
        for (const notation::RestEvent &rest : line.rests) {
            if (inside(rest.span, from, to))
                range.rests.append(rest);
        }
        for (notation::ReadProblem &problem : line.problems) {
            if (inside(problem.span, from, to))
                range.problems.append(std::move(problem));
        }
    }
    return range;
}

QString problemMessage(const notation::ReadProblem &problem)
{
    return QStringLiteral("読めない音符: ") + problem.word + QStringLiteral(" (行 ")
        + QString::number(problem.span.line + 1) + u')';
}

} // namespace play
