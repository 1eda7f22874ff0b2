/*
 * Reads the lines a practice covers into notes and rests. The lines above the passage are parsed
 * as well, into a scratch reading, only so that the key mode they set is in force at the passage's
 * first line.
 */
#include "practice/passage.h"

#include "controls/memo.h"

#include <QTextBlock>
#include <utility>

namespace practice {

namespace {

// The first and last line of the passage.
std::pair<int, int> passageLines(const Memo &memo)
{
    const QTextDocument &document = *memo.document();
    const QTextCursor cursor = memo.textCursor();
    if (!cursor.hasSelection())
        return { 0, document.blockCount() - 1 };
    return { document.findBlock(cursor.selectionStart()).blockNumber(),
        document.findBlock(cursor.selectionEnd()).blockNumber() };
}

} // namespace

bool passageIsBlank(const Memo &memo)
{
    const auto [first, last] = passageLines(memo);
    for (int line = first; line <= last; ++line) {
        if (!memo.document()->findBlockByNumber(line).text().trimmed().isEmpty())
            return false;
    }
    return true;
}

notation::ScoreReading passage(const Memo &memo)
{
    const QTextDocument &document = *memo.document();
    const auto [first, last] = passageLines(memo);
    notation::ScoreReading reading;
    notation::ScoreReading above;
    notation::KeyMode mode = notation::KeyMode::Major;
    for (QTextBlock block = document.begin(); block.isValid() && block.blockNumber() <= last;
         block = block.next()) {
        notation::parseLine(
            block.text(), block.blockNumber(), mode, block.blockNumber() < first ? above : reading);
        // Emptying the scratch reading after each line keeps it from growing over a long score,
        // while the passage's own lines build up in reading.
        above.notes.clear();
        above.rests.clear();
        above.problems.clear();
    }
    return reading;
}

} // namespace practice
