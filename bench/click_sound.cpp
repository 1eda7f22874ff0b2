// Probe of the chart's click sound: presses the cell of hole 4 blow of the main window's grid, as
// many times as the argument says (10 by default), each press handed to the window through Qt's
// window system interface as the platform hands over a real one, and prints for each press
// "latency-ms <ms>", from the press reaching the grid to the note's first sample at the null
// sink. The click sound is on, as the program starts; the sound is ready before the first press,
// and one press before the timed ones starts the sink.
#include "bench/sinkrecorder.h"
#include "bench/soundlatency.h"
#include "bench/soundwindow.h"
#include "controls/memo.h"
#include "controls/stringgrid.h"

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <cstdio>
#include <cstdlib>

namespace {

// When the last mouse press reached the grid, before the grid handles it.
class PressTime : public QObject {
public:
    explicit PressTime(QWidget &viewport) { viewport.installEventFilter(this); }
    double lastNs = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            lastNs = bench::steadyNowNs();
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const int presses = argc > 1 ? std::atoi(argv[1]) : 10;
    bench::SoundWindow window;
    auto *grid = window.form.findChild<StringGrid *>(QStringLiteral("SG1"));
    const QPoint cell = grid->viewport()->mapTo(
        &window.form, grid->visualRect(grid->model()->index(1, 4)).center());
    PressTime pressTime(*grid->viewport());
    bench::SinkRecorder recorder;
    const auto press = [&] {
        QTest::mousePress(window.form.windowHandle(), Qt::LeftButton, {}, cell);
        QTest::mouseRelease(window.form.windowHandle(), Qt::LeftButton, {}, cell);
        return pressTime.lastNs;
    };
    bench::soundLatenciesMs(recorder, 1, press);
    const std::vector<double> latencies = bench::soundLatenciesMs(recorder, presses, press);

    const QString entered = window.form.findChild<Memo *>(QStringLiteral("Memo1"))->toPlainText();
    if (entered.count(QStringLiteral("ド(４:ふ)")) != presses + 1)
        qFatal("the presses did not enter hole 4 blow: %s", qPrintable(entered));
    for (const double latency : latencies)
        std::printf("latency-ms %.3f\n", latency);
    return 0;
}
