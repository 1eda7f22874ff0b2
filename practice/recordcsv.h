// The practice record as a CSV file's bytes, for a spreadsheet: UTF-8 with a byte-order mark (so
// that a spreadsheet reads the Japanese as such), a header row, one row per pass, fields quoted
// as RFC 4180 has them and every line ended by CR LF. Times are local, as ISO 8601 writes them
// (2026-12-17T21:45:35); numbers take a dot whatever the locale; a figure with no notes behind
// it is left empty.
#pragma once

#include "practice/passrow.h"

#include <QByteArray>
#include <QList>

namespace practice {

QByteArray recordCsv(const QList<PassRow> &rows);

// The weakest cells of a pass with what went wrong, one a line ("３ すB: 平均 38 セント浅い").
QString weakestCellsText(const Result &result);

} // namespace practice
