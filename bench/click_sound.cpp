// Probe of the chart's click sound: presses the cell of hole 4 blow of the main window's grid
// (bench/gridpress.h), as many times as the argument says (10 by default), and prints for each
// press "latency-ms <ms>", from the press reaching the grid to the note's first sample at the null
// sink. The click sound is on, as the program starts; the sound is ready before the first press,
// and one press before the timed ones starts the sink.
#include "bench/gridpress.h"
#include "bench/sinkrecorder.h"
#include "bench/soundlatency.h"
#include "bench/soundwindow.h"
#include "controls/memo.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const int presses = argc > 1 ? std::atoi(argv[1]) : 10;
    bench::SoundWindow window;
    bench::GridPress gridPress(window.form);
    bench::SinkRecorder recorder;
    const auto press = [&] { return gridPress.press(); };
    bench::soundLatenciesMs(recorder, 1, press);
    const std::vector<double> latencies = bench::soundLatenciesMs(recorder, presses, press);

    const QString entered = window.form.findChild<Memo *>(QStringLiteral("Memo1"))->toPlainText();
    if (entered.count(QStringLiteral("ド(４:ふ)")) != presses + 1)
        qFatal("the presses did not enter hole 4 blow: %s", qPrintable(entered));
    for (const double latency : latencies)
        std::printf("latency-ms %.3f\n", latency);
    return 0;
}
