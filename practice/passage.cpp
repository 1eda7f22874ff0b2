#include "practice/passage.h"

#include "controls/memo.h"

#include <QTextBlock>

namespace practice {

notation::ScoreReading passage(const Memo &memo)
{
    const QTextDocument &document = *memo.document();
    const QTextCursor cursor = memo.textCursor();
    int first = 0;
    int last = document.blockCount() - 1;
    if (cursor.hasSelection()) {
        first = document.findBlock(cursor.selectionStart()).blockNumber();
        last = document.findBlock(cursor.selectionEnd()).blockNumber();
    }
    notation::ScoreReading reading;
    notation::ScoreReading above;
    notation::KeyMode mode = notation::KeyMode::Major;
    for (QTextBlock block = document.begin(); block.isValid() && block.blockNumber() <= last;
         block = block.next()) {
        notation::parseLine(
            block.text(), block.blockNumber(), mode, block.blockNumber() < first ? above : reading);
        above.notes.clear();
        above.rests.clear();
        above.problems.clear();
    }
    return reading;
}

} // namespace practice
