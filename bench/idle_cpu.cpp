// Probe of the program at rest: the main window with its live sound ready plays one click on the
// chart (bench/gridpress.h), waits 10 s after it, and then prints "cpu-percent <%>", the processor
// time the window and its sound took over the next 30 s (all the threads of this process, which
// does nothing else meanwhile), in percent of one core. Given the process id of the sound server,
// it prints "server-cpu-percent <%>", the server's over the same 30 s, too.
#include "bench/eventwait.h"
#include "bench/gridpress.h"
#include "bench/processcpu.h"
#include "bench/soundwindow.h"

#include <QApplication>
#include <cstdio>

namespace {

// The click's note lasts 300 ms and its release about 90 ms more.
constexpr int afterSoundMs = 10'000 + 400;
constexpr int windowMs = 30'000;

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QString server = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    bench::SoundWindow window;
    bench::GridPress(window.form).press();
    bench::runEventsFor(afterSoundMs);
    const double ownFrom = bench::cpuSeconds(QStringLiteral("self"));
    const double serverFrom = server.isEmpty() ? 0 : bench::cpuSeconds(server);
    bench::runEventsFor(windowMs);
    const double own = bench::cpuSeconds(QStringLiteral("self")) - ownFrom;
    std::printf("cpu-percent %.3f\n", own * 100'000 / windowMs);
    if (!server.isEmpty())
        std::printf("server-cpu-percent %.3f\n",
            (bench::cpuSeconds(server) - serverFrom) * 100'000 / windowMs);
    return 0;
}
