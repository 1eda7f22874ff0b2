// Renders a score as the program plays it, for a script to play into a microphone of its own:
// raw 16-bit mono samples at 44.1 kHz, a second of silence before the notes and after them.
// Usage: render_phrase SCORE TEMPO OUT.raw, the score in UTF-8 on the command line.
#include "notation/scorereader.h"
#include "sound/offlinerender.h"
#include "sound/soundfont.h"
#include "sound/synth.h"
#include "sound/timeline.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: render_phrase SCORE TEMPO OUT.raw\n");
        return 2;
    }
    const QStringList soundfonts = sound::systemSoundfonts();
    if (soundfonts.isEmpty()) {
        std::fprintf(stderr, "no soundfont\n");
        return 1;
    }
    sound::Synth::Loaded loaded = sound::Synth::load(soundfonts.first());
    if (!loaded.synth) {
        std::fprintf(stderr, "%s\n", qPrintable(loaded.reason));
        return 1;
    }
    const notation::ScoreReading reading = notation::parseScore(arguments[1]);
    const QList<sound::SoundEvent> events
        = sound::timeline(reading.notes, arguments[2].toInt(), 0, reading.rests);
    const std::vector<float> notes = sound::renderOffline(*loaded.synth, events, 1000);

    std::vector<std::int16_t> samples(sound::Synth::sampleRate, 0);
    for (float sample : notes)
        samples.push_back(std::int16_t(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767)));
    QFile out(arguments[3]);
    if (!out.open(QIODevice::WriteOnly)
        || out.write(reinterpret_cast<const char *>(samples.data()),
               qint64(samples.size() * sizeof(std::int16_t)))
            != qint64(samples.size() * sizeof(std::int16_t))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(arguments[3]));
        return 1;
    }
    return 0;
}
