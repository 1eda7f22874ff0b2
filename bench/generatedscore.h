// Scores made up for the benchmarks: lines like those a player writes by clicking the charts.
//
// Mostly note lines filled by the 50-byte rule, some with duration marks, broken now and then by
// empty lines, the two explanation lines and key-mode lines. The same seed gives the same score.
#pragma once

#include <QString>

namespace bench {

// A score of exactly `lines` lines, joined by LF as Memo::loadText takes them.
QString scoreOfLines(int lines);
// A score of at least `bytes` Shift-JIS bytes, its lines ended by CR LF as in a file.
QString scoreOfBytes(qsizetype bytes);

} // namespace bench
