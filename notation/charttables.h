// The four note charts of the C harmonica, stored as fixed-width rows of Shift-JIS text.
//
// Each row holds 11 fields, one per column: 2 bytes wide in the major and minor charts, 3 bytes
// in the bend and over charts, whose notes and row labels are 3 bytes ("ふB", "ﾌｧb", "   ").
// Header cells are 2 bytes in every chart; the technique charts store each header text followed by
// a space, so their header rows have the same field width as their other rows.
#pragma once

#include <QString>
#include <array>
#include <string_view>

namespace notation {

struct ChartTable {
    int fieldWidth; // bytes per field in every row
    std::array<std::u16string_view, 3> rows;
};

extern const ChartTable major;
extern const ChartTable minor;
extern const ChartTable bend;
extern const ChartTable over;

constexpr int columnCount = 11;
constexpr int rowCount = 3;
// The cell (column, row) of a chart, cut from its stored row: header cells are the first 2 bytes
// of their field, the other cells the whole field.
QString cellText(const ChartTable &chart, int column, int row);

// What a technique-chart cell without a note holds: three spaces, the width of its field.
inline const QString blankCell = QStringLiteral("   ");

} // namespace notation
