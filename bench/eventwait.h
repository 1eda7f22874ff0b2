// Lets time pass with the application's events running, as the program's own event loop runs
// them: timers fire when they are due. (QTest::qWait sleeps 10 ms at a time between its rounds
// of events, which would make the program's timers up to 10 ms late.)
#pragma once

#include <QEventLoop>
#include <QTimer>

namespace bench {

inline void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace bench
