#include "score/notetoken.h"

#include "controls/stringgrid.h"

namespace score {

// The technique charts fill a cell that has no note with three spaces, the width of their fields.
static const QString blankCell = QStringLiteral("   ");

QString noteToken(const StringGrid &grid, int column, int row)
{
    if (row < 1 || row > 2 || column < 1 || column > 10)
        return {};
    const QString note = grid.cell(column, row);
    if (note == blankCell)
        return {};
    return u' ' + note + u'(' + grid.cell(column, 0) + u':' + grid.cell(0, row) + u')';
}

} // namespace score
