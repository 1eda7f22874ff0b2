#include "notation/charttables.h"

namespace notation {

const ChartTable major { 2,
    { u"Mj１２３４５６７８９10", u"ふドミソドミソドミソド", u"すレソシレﾌｧラシレﾌｧラ" } };

const ChartTable minor { 2,
    { u"Mi１２３４５６７８９10", u"ふドﾐbソドﾐbソドﾐbソド", u"すレソシレﾌｧﾗbシレﾌｧﾗb" } };

const ChartTable bend { 3,
    { u"Mj １ ２ ３ ４ ５ ６ ７ ８ ９ 10 ", u"ふB                  ドbミbソbドb",
        u"すBレbソbシbレbﾌｧbラb            " } };

const ChartTable over { 3,
    { u"Mj １ ２ ３ ４ ５ ６ ７ ８ ９ 10 ", u"ふO                  ド#   ソ#   ",
        u"すOレ#      レ#ﾌｧ#ラ#            " } };

namespace {

// A character's width in Shift-JIS, as the tables' characters have it: one byte for ASCII and
// half-width katakana, two for the others. Counted here rather than by the converter, which the
// charts shown at start-up would otherwise load with its tables before anything needs it.
int shiftJisWidth(char16_t c)
{
    return c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F) ? 1 : 2;
}

QString cutCell(const ChartTable &chart, int column, int row)
{
    const int first = column * chart.fieldWidth;
    const int end = first + (row == 0 ? 2 : chart.fieldWidth);
    QString cell;
    int at = 0;
    for (const char16_t c : chart.rows.at(row)) {
        if (at >= first && at < end)
            cell += QChar(c);
        at += shiftJisWidth(c);
    }
    return cell;
}

// Every cell of a chart, cut once: a paste of Western tab asks for three cells a word, and each
// cut is a round trip through the converter.
struct CutChart {
    explicit CutChart(const ChartTable &table) : chart(&table)
    {
        for (int row = 0; row < rowCount; ++row)
            for (int column = 0; column < columnCount; ++column)
                cells[row][column] = cutCell(table, column, row);
    }
    const ChartTable *chart;
    std::array<std::array<QString, columnCount>, rowCount> cells;
};

} // namespace

QString cellText(const ChartTable &chart, int column, int row)
{
    static const std::array<CutChart, 4> cut { CutChart(major), CutChart(minor), CutChart(bend),
        CutChart(over) };
    for (const CutChart &known : cut) {
        if (known.chart == &chart)
            return known.cells.at(row).at(column);
    }
    return cutCell(chart, column, row);
}

} // namespace notation
