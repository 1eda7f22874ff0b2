#include "export/linewrap.h"

#include <QList>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace exports {

namespace {

// The places inside the word line[begin, end) where it may be cut, and its end: between two of its
// dashes, or, `anywhere`, between any two characters (never inside a surrogate pair or before a
// combining mark).
QList<qsizetype> cutPlaces(QStringView line, qsizetype begin, qsizetype end, bool anywhere)
{
    QList<qsizetype> places;
    if (anywhere) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line.sliced(begin, end - begin));
        for (qsizetype at = finder.toNextBoundary(); at > 0 && begin + at < end;
             at = finder.toNextBoundary())
            places << begin + at;
    } else {
        for (qsizetype at = begin + 1; at < end; ++at) {
            if (line[at - 1] == u'-' && line[at] == u'-')
                places << at;
        }
    }
    places << end;
    return places;
}

// The last of `places` after `begin` up to which line[begin, place) fits `room`; -1 when none
// does. It gallops, then bisects, so that a cut measures about a printed line's worth of text
// however long the word is.
qsizetype lastFitting(QStringView line, qsizetype begin, const QList<qsizetype> &places, qreal room,
    const TextAdvance &advance)
{
    const auto fits
        = [&](qsizetype i) { return advance(line.sliced(begin, places[i] - begin)) <= room; };
    const qsizetype first = std::upper_bound(places.begin(), places.end(), begin) - places.begin();
    qsizetype good = first - 1; // every place up to this one fits
    qsizetype bad = places.size(); // no place from this one on fits
    for (qsizetype step = 1; good + step < bad; step *= 2) {
        if (!fits(good + step)) {
            bad = good + step;
            break;
        }
        good += step;
    }
    while (bad - good > 1) {
        const qsizetype middle = good + (bad - good) / 2;
        (fits(middle) ? good : bad) = middle;
    }
    return good >= first ? places[good] : -1;
}

} // namespace

QStringList wrapScoreLine(QStringView line, qreal width, qreal indent, const TextAdvance &advance)
{
    if (advance(line) <= width)
        return { line.toString() };
    const qreal continuedWidth = std::max(width - indent, width / 2);
    QStringList printed;
    qsizetype begin = 0; // where the printed line being filled starts
    qsizetype end = 0; // the end of its last word
    qreal filled = 0; // the width of line[begin, end)
    const auto room = [&] { return printed.isEmpty() ? width : continuedWidth; };
    const auto close = [&](qsizetype at, qsizetype next) {
        printed << line.sliced(begin, at - begin).toString();
        begin = end = next;
        filled = 0;
    };
    const qsizetype size = line.size();
    while (true) {
        qsizetype wordBegin = end;
        while (wordBegin < size && line[wordBegin].isSpace())
            ++wordBegin;
        if (wordBegin == size)
            break;
        qsizetype wordEnd = wordBegin;
        while (wordEnd < size && !line[wordEnd].isSpace())
            ++wordEnd;
        const qreal grown = filled + advance(line.sliced(end, wordEnd - end));
        if (grown <= room()) {
            filled = grown;
            end = wordEnd;
            continue;
        }
        if (end > begin) {
            close(end, wordBegin);
            continue;
        }
        if (begin < wordBegin) {
            // Leading spaces that leave no room for the first word are not printed.
            begin = end = wordBegin;
            continue;
        }
        // The word alone is wider than a line: cut it, between dashes where it can be; what is
        // left of it stays on the line being filled.
        const QList<qsizetype> dashes = cutPlaces(line, wordBegin, wordEnd, false);
        QList<qsizetype> anywhere;
        while (true) {
            qsizetype cut = lastFitting(line, begin, dashes, room(), advance);
            if (cut < 0) {
                if (anywhere.isEmpty())
                    anywhere = cutPlaces(line, wordBegin, wordEnd, true);
                cut = lastFitting(line, begin, anywhere, room(), advance);
                // A line narrower than one character still takes one.
                if (cut < 0)
                    cut = *std::upper_bound(anywhere.begin(), anywhere.end(), begin);
            }
            if (cut == wordEnd) {
                filled = advance(line.sliced(begin, wordEnd - begin));
                end = wordEnd;
                break;
            }
            close(cut, cut);
        }
    }
    if (end > begin || printed.isEmpty())
        printed << line.sliced(begin, end - begin).toString();
    return printed;
}

} // namespace exports
