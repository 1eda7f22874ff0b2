// The end of the score's line list, copied out for work that adds many lines at once.
//
// Note entry works on the last line, or on the one before an ending line break, so a copy of the
// last two lines with Memo's line rules is all such work needs. Lines that can no longer change
// are set aside as the work goes, so each step costs the same however much is added; putBack()
// then puts the result into the text area in one edit, which undo takes back in one step of its
// own, apart from the clicks before and after it. Until then the score is untouched, so work
// called off in the middle leaves it as it was.
#pragma once

#include <QStringList>

class Memo;

namespace score {

class LineTail {
public:
    explicit LineTail(const Memo &memo);

    // Memo's line list, on the copy (controls/memo.h).
    int lineCount() const;
    QString line(int i) const;
    void setLine(int i, const QString &text);
    // Appends text to line i in place, as setLine(i, line(i) + text) would with a copy.
    void appendToLine(int i, const QString &text);
    void addLine(const QString &text);

    // Replaces the score's last lines by the copy, sets the changed mark and puts the cursor at
    // the end, in view.
    void putBack(Memo &memo) const;

private:
    // The block the copy starts at in the text area.
    int m_firstBlock;
    // Blocks before the last two that no step can change any more.
    QStringList m_settled;
    // The last blocks, as the text area's blocks would be: an empty last block is no line.
    QStringList m_blocks;
};

} // namespace score
