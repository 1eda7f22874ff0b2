// For the start-up probes that bench/run times: marks on stdout when a window has been painted for
// the first time, with the process's resident memory then and after an optional load.
#pragma once

#include <QtGlobal>
#include <functional>

class QWidget;

namespace bench {

// Once window has been painted for the first time, prints "painted" and "rss-started <KiB>";
// then, when load is given, runs it, lets the window repaint and prints "rss-opened <KiB>".
// Quits the application after that. Call before showing the window.
void reportFirstPaint(QWidget &window, std::function<void()> load);

// VmRSS of this process, from /proc/self/status.
qint64 residentKiB();

} // namespace bench
