// Probe of the memory while listening: the main window with its live sound and its live listening,
// 聴いて書く on, hearing tones played into the null sink "mic", whose monitor bench/run makes the
// default source. Prints "rss-listening <KiB>", the resident memory once the tones are heard and
// while listening goes on. The tones are made here from a few harmonics, so that the probe holds
// neither a synth nor a recording of its own that the program would not; the score must hold
// notes at the end, or listening did not run.
#include "bench/eventwait.h"
#include "bench/firstpaint.h"
#include "bench/micplayer.h"
#include "bench/soundwindow.h"
#include "controls/memo.h"
#include "hearing/livelistening.h"

#include <QAction>
#include <QApplication>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

constexpr int sampleRate = 44100;

// Half-second tones of C5 and E5 in turns, each followed by a quarter second of silence.
std::vector<float> tones(int count)
{
    std::vector<float> samples;
    for (int i = 0; i < count; ++i) {
        const double hz = i % 2 ? 659.26 : 523.25;
        for (int frame = 0; frame < sampleRate / 2; ++frame) {
            const double t = double(frame) / sampleRate;
            double sample = 0;
            for (int harmonic = 1; harmonic <= 4; ++harmonic)
                sample += std::sin(2 * std::numbers::pi * hz * harmonic * t) / harmonic;
            samples.push_back(float(0.2 * sample));
        }
        samples.resize(samples.size() + sampleRate / 4, 0.0f);
    }
    return samples;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    bench::SoundWindow window(std::make_unique<hearing::LiveListening>());
    auto *memo = window.form.findChild<Memo *>(QStringLiteral("Memo1"));
    auto *listen = window.form.findChild<QAction *>(QStringLiteral("listen1"));
    bench::startListening(*listen);
    // The tones are gone once played, before the memory is read.
    bench::playIntoMic(tones(8));
    bench::runEventsFor(500);
    const qint64 listeningKiB = bench::residentKiB();
    if (memo->toPlainText().isEmpty())
        qFatal("listening wrote nothing");
    std::printf("rss-listening %lld\n", static_cast<long long>(listeningKiB));
    return 0;
}
