#include "bench/micnotes.h"

#include "bench/sinkrecorder.h"
#include "notation/scorereader.h"
#include "sound/offlinerender.h"
#include "sound/soundfont.h"
#include "sound/synth.h"

#include <cmath>

namespace bench {

std::vector<float> renderedScore(const QString &score, int tempo)
{
    const QStringList soundfonts = sound::systemSoundfonts();
    if (soundfonts.isEmpty())
        qFatal("no soundfont");
    sound::Synth::Loaded loaded = sound::Synth::load(soundfonts.first());
    if (!loaded.synth)
        qFatal("no synth: %s", qPrintable(loaded.reason));
    const notation::ScoreReading reading = notation::parseScore(score);
    return sound::renderOffline(
        *loaded.synth, sound::timeline(reading.notes, tempo, 0, reading.rests), 500);
}

std::vector<std::int64_t> noteStarts(const std::vector<float> &samples)
{
    constexpr float threshold = 0.01f;
    constexpr std::int64_t quietFrames = SinkRecorder::sampleRate / 5;
    std::vector<std::int64_t> found;
    std::int64_t quiet = quietFrames;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) < threshold) {
            ++quiet;
            continue;
        }
        if (quiet >= quietFrames)
            found.push_back(std::int64_t(i));
        quiet = 0;
    }
    return found;
}

} // namespace bench
