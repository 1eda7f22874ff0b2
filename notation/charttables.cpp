#include "notation/charttables.h"

#include "text/cp932.h"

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

QString cutCell(const ChartTable &chart, int column, int row)
{
    const QByteArray bytes = cp932::encode(chart.rows.at(row)).bytes;
    const int length = row == 0 ? 2 : chart.fieldWidth;
    return cp932::decode(QByteArrayView(bytes).sliced(column * chart.fieldWidth, length));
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
