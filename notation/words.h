// The lines and words of a score's text. Lines end at CR LF, LF or a lone CR. Words are separated
// by an ASCII space, a tab, or any other space Unicode knows, the full-width U+3000 that a
// Japanese input method types between words among them. The score reader, the Western tab paste
// and everything that reads a score through them take text apart here, so a score typed with
// full-width spaces reads as one typed with ASCII ones.
#pragma once

#include <QChar>
#include <QStringView>
#include <type_traits>

namespace notation {

// Calls read(line, number) for each line of text without its line break, numbered from 0. An
// empty text is one empty line, and so is what follows a line break at the end. Each line is a
// view into text. A read that returns a bool can stop the walk by returning false, for work that
// can be called off; forEachLine then returns false, and true when it read every line.
template<typename Read>
bool forEachLine(QStringView text, Read read)
{
    int number = 0;
    qsizetype start = 0;
    for (;;) {
        qsizetype end = start;
        while (end < text.size() && text.at(end) != u'\n' && text.at(end) != u'\r')
            ++end;
        const QStringView line = text.sliced(start, end - start);
        if constexpr (std::is_same_v<std::invoke_result_t<Read &, QStringView, int>, bool>) {
            if (!read(line, number))
                return false;
        } else {
            read(line, number);
        }
        if (end == text.size())
            return true;
        const bool crLf
            = text.at(end) == u'\r' && end + 1 < text.size() && text.at(end + 1) == u'\n';
        start = end + (crLf ? 2 : 1);
        ++number;
    }
}

// Whether text ends in a line break: forEachLine then gives an empty line after it, which a
// reader of lines may not want to count as a line of the score.
inline bool endsInLineBreak(QStringView text)
{
    return text.endsWith(u'\n') || text.endsWith(u'\r');
}

// Whether c stands between words as an ASCII space does: a space, a tab, U+3000, U+00A0 and the
// other characters of Unicode's white space (QChar::isSpace). Inline, as the reader asks it of
// every character of a score; most separators are ASCII spaces, which need no look-up in
// Unicode's tables.
inline bool isWordSeparator(QChar c)
{
    return c == u' ' || c.isSpace();
}

// text without the separators at its start and its end.
QStringView withoutSeparatorsAround(QStringView text);

// A word of a line and the place of its first character in the line.
struct Word {
    QStringView text;
    qsizetype start = 0;
};

// The first word of line that starts at `from` or after it; an empty text when no word is left.
// The words of a line are nextWord(line, 0), then nextWord(line, end of the word before), ...
Word nextWord(QStringView line, qsizetype from);

} // namespace notation
