// Where a score line breaks when it is wider than the printed page.
//
// A score line is words between spaces (an ASCII space, U+3000 or any other Unicode space), each
// word a note token with its duration marks, a mark or a word of a comment. A line breaks only at
// spaces, so a token is never cut; a word wider than a whole line (a note held by a long run of
// dashes) is cut between two of its dashes, and one that has no such place, anywhere between two
// characters. The printed lines after the first are drawn indented, so that they read as the
// continuation of one score line.
#pragma once

#include <QStringList>
#include <QStringView>
#include <functional>

namespace exports {

// The width of a text as it is printed.
using TextAdvance = std::function<qreal(QStringView)>;

// The printed lines of one score line, each at most `width` wide, the lines after the first
// `indent` narrower; never none, so an empty line stays a line. The first keeps the line's leading
// spaces as written; the spaces at a break, and at the end of a line that breaks, are not printed.
QStringList wrapScoreLine(QStringView line, qreal width, qreal indent, const TextAdvance &advance);

} // namespace exports
