/*
 * Joins note, hole and row label in the token's fixed layout.
 */
#include "notation/notetoken.h"

namespace notation {

QString noteToken(QStringView note, QStringView hole, QStringView rowLabel)
{
    return u' ' + note + u'(' + hole + u':' + rowLabel + u')';
}

} // namespace notation
