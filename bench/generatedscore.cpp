/*
 * Makes benchmark scores line by line. chartTokens collects every token the four charts can enter,
 * and ScoreLines draws lines from a fixed-seed generator. scoreOfLines stops at a line count, and
 * scoreOfBytes stops at a Shift-JIS byte count. Each call builds its own ScoreLines, so every call
 * starts the same sequence over.
 */
#include "bench/generatedscore.h"

#include "notation/charttables.h"
#include "notation/keymode.h"
#include "notation/marks.h"
#include "notation/notetoken.h"
#include "text/cp932.h"

#include <QStringList>
#include <random>

namespace bench {
namespace {

// Every token the four charts can enter, as " ド(４:ふ)".
QStringList chartTokens()
{
    QStringList tokens;
    using namespace notation;
    for (const ChartTable *chart : { &major, &minor, &bend, &over })
        for (int row = 1; row <= 2; ++row)
            for (int column = 1; column <= 10; ++column) {
                const QString note = cellText(*chart, column, row);
                // Blank cells are skipped. Each token pairs the cell's note with its column
                // heading (row 0) and its row heading (column 0).
                if (note != blankCell)
                    tokens << noteToken(
                        note, cellText(*chart, column, 0), cellText(*chart, 0, row));
            }
    return tokens;
}

class ScoreLines {
public:
    QString next()
    {
        // Of each 100 picks: 4 give an empty line, 2 a bend explanation, 2 an over explanation, 1
        // a key-mode line and 91 a note line.
        const int pick = int(m_random() % 100);
        if (pick < 4)
            return {};
        if (pick < 6)
            return notation::bendExplanation(u"Blow & Draw Bend による半音下げ");
        if (pick < 8)
            return notation::overExplanation(u"Over Blow & Draw による半音上げ");
        if (pick < 9)
            return notation::modeLine(
                (m_random() % 2) ? notation::KeyMode::Minor : notation::KeyMode::Major);
        return noteLine();
    }

private:
    QString noteLine()
    {
        const QString marks[] = { notation::eighthNote, notation::quarterNote, notation::halfNote };
        QString line;
        // Tokens keep being added until the line reaches 50 bytes, so a line may end a few bytes
        // past 50.
        while (cp932::byteLength(line) < 50) {
            line += m_tokens.at(qsizetype(m_random() % quint32(m_tokens.size())));
            if (m_random() % 4 == 0)
                line += marks[m_random() % 3];
        }
        return line;
    }

    const QStringList m_tokens = chartTokens();
    // The fixed seed makes each ScoreLines give the same lines.
    std::minstd_rand m_random { 20240601 };
};

} // namespace

QString scoreOfLines(int lines)
{
    ScoreLines source;
    QString text;
    for (int i = 0; i < lines; ++i) {
        if (i > 0)
            text += u'\n';
        text += source.next();
    }
    return text;
}

QString scoreOfBytes(qsizetype bytes)
{
    ScoreLines source;
    QString text;
    qsizetype size = 0;
    // The CR LF counts as two bytes. The last line may carry the total past bytes, and bytes ≤ 0
    // gives empty text.
    while (size < bytes) {
        const QString line = source.next() + u"\r\n";
        size += cp932::byteLength(line);
        text += line;
    }
    return text;
}

} // namespace bench
