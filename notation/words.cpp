/*
 * Trims a view and splits a line into words at word separators, returning views into the text.
 */
#include "notation/words.h"

namespace notation {

QStringView withoutSeparatorsAround(QStringView text)
{
    while (!text.isEmpty() && isWordSeparator(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isWordSeparator(text.back()))
        text.chop(1);
    return text;
}

Word nextWord(QStringView line, qsizetype from)
{
    qsizetype start = from;
    while (start < line.size() && isWordSeparator(line.at(start)))
        ++start;
    qsizetype end = start;
    while (end < line.size() && !isWordSeparator(line.at(end)))
        ++end;
    // When no word is left, start and end both equal line.size(), giving an empty view positioned
    // at the end of the line.
    return { line.sliced(start, end - start), start };
}

} // namespace notation
