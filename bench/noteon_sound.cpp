// The floor of the click sound: the synth and the audio output of the program's sound, set up as
// the program sets them up, played by bare fluid_synth_noteon calls with no window. Prints for
// each of as many notes as the argument says (10 by default) "latency-ms <ms>", from the call
// to the note's first sample at the null sink, measured as the click probe measures its presses.
#include "bench/sinkrecorder.h"
#include "bench/soundlatency.h"
#include "sound/audiooutput.h"
#include "sound/fluidsynthlibrary.h"
#include "sound/soundfont.h"
#include "sound/synth.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int notes = argc > 1 ? std::atoi(argv[1]) : 10;
    const QStringList soundfonts = sound::systemSoundfonts();
    sound::Synth::Loaded loaded = sound::Synth::load(soundfonts.value(0));
    if (!loaded.synth)
        qFatal("no synth: %s", qPrintable(loaded.reason));
    sound::Synth &synth = *loaded.synth;
    sound::AudioOutput::Opened opened = sound::AudioOutput::open(synth);
    if (!opened.output)
        qFatal("no output: %s", qPrintable(opened.reason));
    bench::SinkRecorder recorder;
    // Hole 4 blow, an eighth at the starting tempo, as the click sound plays it.
    constexpr int key = 72;
    const auto strike = [&] {
        const double now = bench::steadyNowNs();
        synth.library().fluid_synth_noteon(synth.fluidSynth(), 0, key, 100);
        QTimer::singleShot(
            300, [&] { synth.library().fluid_synth_noteoff(synth.fluidSynth(), 0, key); });
        return now;
    };
    bench::soundLatenciesMs(recorder, 1, strike);
    for (const double latency : bench::soundLatenciesMs(recorder, notes, strike))
        std::printf("latency-ms %.3f\n", latency);
    return 0;
}
