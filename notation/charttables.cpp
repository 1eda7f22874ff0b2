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

QString cellText(const ChartTable &chart, int column, int row)
{
    const QByteArray bytes = cp932::encode(chart.rows.at(row)).bytes;
    const int length = row == 0 ? 2 : chart.fieldWidth;
    return cp932::decode(QByteArrayView(bytes).sliced(column * chart.fieldWidth, length));
}

} // namespace notation
