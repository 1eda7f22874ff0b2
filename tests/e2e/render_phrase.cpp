// Renders a score as the program plays it, for a script to play into a microphone of its own:
// raw 16-bit mono samples at 44.1 kHz, a second of silence before the notes and after them.
// Usage: render_phrase SCORE TEMPO OUT.raw [NOISE_DB], the score in UTF-8 on the command line;
// with NOISE_DB, a room's pink noise lies under the whole recording, that far below full scale.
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
#include <random>
#include <vector>

namespace {

// Pink noise, its level falling 3 dB an octave as a fan's or a room's does, of RMS `db` below full
// scale: white noise through three leaky integrators (Paul Kellet's filter), the same every run.
void addPinkNoise(std::vector<float> &samples, double db)
{
    std::mt19937 random(11);
    std::normal_distribution<double> white(0, 1);
    std::vector<double> pink(samples.size());
    double slow = 0;
    double middle = 0;
    double fast = 0;
    double energy = 0;
    for (double &sample : pink) {
        const double w = white(random);
        slow = 0.99765 * slow + w * 0.0990460;
        middle = 0.96300 * middle + w * 0.2965164;
        fast = 0.57000 * fast + w * 1.0526913;
        sample = slow + middle + fast + w * 0.1848;
        energy += sample * sample;
    }
    if (pink.empty())
        return;
    const double scale = std::pow(10, -db / 20) / std::sqrt(energy / double(pink.size()));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] += float(pink[i] * scale);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool noisy = arguments.size() == 5;
    const double noiseDb = noisy ? arguments[4].toDouble(&noisy) : 0;
    if (arguments.size() < 4 || arguments.size() > 5 || (arguments.size() == 5 && !noisy)) {
        std::fprintf(stderr, "usage: render_phrase SCORE TEMPO OUT.raw [NOISE_DB]\n");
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

    std::vector<float> recording(sound::Synth::sampleRate, 0.0f);
    recording.insert(recording.end(), notes.begin(), notes.end());
    if (noisy)
        addPinkNoise(recording, noiseDb);
    std::vector<std::int16_t> samples;
    for (float sample : recording)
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
