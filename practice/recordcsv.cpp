/*
 * Turns the practice record into CSV bytes: recordCsv writes the byte-order mark and the header
 * row, then one line per PassRow, each built by fields and written by appendLine, which passes
 * every text through field for quoting.
 */
#include "practice/recordcsv.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace practice {

namespace {

// Nine columns, in the order fields returns its texts, so the two lists must change together.
const QStringList header {
    QStringLiteral("日時"),
    QStringLiteral("速さ (%)"),
    QStringLiteral("判定した音"),
    QStringLiteral("正しく吹けた音"),
    QStringLiteral("正しく吹けた音 (%)"),
    QStringLiteral("タイミング平均 (ms、＋は遅い)"),
    QStringLiteral("タイミングのばらつき (ms)"),
    QStringLiteral("音程のずれ平均 (セント)"),
    QStringLiteral("苦手な穴"),
};

// A field as RFC 4180 writes it: in double quotes, its own doubled, when it holds a comma, a
// quote or a line break.
QString field(const QString &text)
{
    static const QString special = QStringLiteral(",\"\r\n");
    // Text with none of these characters goes out as it is; otherwise say "hi" becomes "say
    // ""hi""", quotes included.
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return special.contains(c); }))
        return text;
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// One decimal, with a dot, and no "-0.0".
QString decimal(double value)
{
    // Rounding first can turn -0.04 into -0.0, which compares equal to zero and is written as 0.0;
    // QString::number writes a dot whatever the locale.
    const double rounded = std::round(value * 10) / 10;
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 1);
}

QStringList fields(const PassRow &row)
{
    const Result &result = row.result;
    // The percentage needs notes to divide by, and the timing and pitch means exist only over
    // right-cell notes, so without them those fields stay empty.
    const bool judged = result.notes > 0;
    const bool onCells = result.rightCells > 0;
    return {
        row.at.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")),
        QString::number(row.speedPercent),
        QString::number(result.notes),
        QString::number(result.right),
        judged ? decimal(100.0 * result.right / result.notes) : QString(),
        onCells ? decimal(result.meanOnsetMs) : QString(),
        onCells ? decimal(result.onsetSpreadMs) : QString(),
        onCells ? decimal(result.meanCentsOff) : QString(),
        weakestCellsText(result),
    };
}

void appendLine(QByteArray &bytes, const QStringList &texts)
{
    QStringList quoted;
    for (const QString &text : texts)
        quoted << field(text);
    bytes += quoted.join(u',').toUtf8();
    bytes += "\r\n";
}

} // namespace

QString weakestCellsText(const Result &result)
{
    QStringList lines;
    for (const WeakCell &weak : result.weakest)
        lines << weak.cell + QStringLiteral(": ") + weak.fault;
    // Several weak cells give a field with line breaks, which field then quotes.
    return lines.join(u'\n');
}

QByteArray recordCsv(const QList<PassRow> &rows)
{
    QByteArray bytes("\xEF\xBB\xBF");
    appendLine(bytes, header);
    for (const PassRow &row : rows)
        appendLine(bytes, fields(row));
    return bytes;
}

} // namespace practice
