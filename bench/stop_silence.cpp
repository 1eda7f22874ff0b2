// Probe of 停止: plays a score of long notes through the 再生 menu of the main window with its
// live sound, triggers 停止 while it sounds, as many times as the argument says (9 by default),
// and prints for each "stop-ms <ms>", from triggering 停止 to the last sample at the null sink
// that is not silent. Each stop comes at another point of a note, 0.9 to 1.5 s after 再生, and
// the next 再生 a second after it; a sound that went on through 停止 gives about that second.
#include "bench/eventwait.h"
#include "bench/sinkrecorder.h"
#include "bench/soundwindow.h"
#include "controls/memo.h"

#include <QAction>
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int quietAfterStopMs = 1000;
// How long before 停止 the sink must be sounding for the stop to count.
constexpr double soundingBeforeMs = 100;

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const int stops = argc > 1 ? std::atoi(argv[1]) : 9;
    bench::SoundWindow window;
    auto *memo = window.form.findChild<Memo *>(QStringLiteral("Memo1"));
    // Half notes of hole 4 blow and hole 6 blow, longer than any stretch before 停止.
    memo->loadText(QStringLiteral("ド(４:ふ)--- ソ(６:ふ)---\n").repeated(8));
    auto *play = window.form.findChild<QAction *>(QStringLiteral("play1"));
    auto *stop = window.form.findChild<QAction *>(QStringLiteral("stop1"));
    bench::SinkRecorder recorder;
    std::vector<double> stopsNs;
    std::vector<double> playsNs;
    for (int i = 0; i < stops; ++i) {
        memo->moveCursor(QTextCursor::Start);
        playsNs.push_back(bench::steadyNowNs());
        play->trigger();
        bench::runEventsFor(900 + 150 * (i % 5));
        stopsNs.push_back(bench::steadyNowNs());
        stop->trigger();
        bench::runEventsFor(quietAfterStopMs);
    }
    playsNs.push_back(bench::steadyNowNs());

    const std::vector<float> samples = recorder.samples();
    const auto silent = [](float sample) { return sample == 0; };
    for (int i = 0; i < stops; ++i) {
        const auto soundingFrom = samples.begin()
            + std::max<std::int64_t>(0, recorder.frameAtNs(stopsNs[i] - soundingBeforeMs * 1e6));
        const auto stopped = samples.begin() + recorder.frameAtNs(stopsNs[i]);
        const auto next = samples.begin()
            + std::min<std::int64_t>(
                std::int64_t(samples.size()), recorder.frameAtNs(playsNs[i + 1]));
        if (std::all_of(soundingFrom, stopped, silent))
            qFatal("nothing sounded before 停止");
        // The last sample before the next 再生 that is not silent.
        const auto last = std::find_if_not(
            std::make_reverse_iterator(next), std::make_reverse_iterator(soundingFrom), silent);
        std::printf("stop-ms %.3f\n",
            (recorder.playedAtNs(std::prev(last.base()) - samples.begin()) - stopsNs[i]) / 1e6);
    }
    return 0;
}
