/*
 * Prefixes a button hint with its technique letter and a spaced colon.
 */
#include "notation/marks.h"

namespace notation {

QString bendExplanation(QStringView hint)
{
    return u"B : " + hint;
}

QString overExplanation(QStringView hint)
{
    return u"O : " + hint;
}

} // namespace notation
