/*
 * Builds and alters test audio from the offline harmonica render. A synth is loaded and a score
 * rendered to float frames. The frames are then changed in place (noise, clicks) or resampled into
 * a new vector (vibrato, slide, retuning). Each resampler differs only in the read position it
 * hands to sampleAt(), which interpolates linearly and returns 0 outside the sound, so reads past
 * the end fall silent. hearOffline() passes the result to the note hearing in 10 ms blocks, then
 * calls finish().
 */
#include "tests/support/playedsound.h"

#include "hearing/notehearing.h"
#include "notation/scorereader.h"
#include "sound/offlinerender.h"
#include "sound/soundfont.h"
#include "sound/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace playedsound {

namespace {

// The sound's value at the fractional frame `at`, between its two neighbours; 0 outside it.
float sampleAt(const std::vector<float> &samples, double at)
{
    // Negative positions read as silence rather than passing through the size_t cast below.
    if (at < 0)
        return 0;
    const auto index = std::size_t(at);
    // The interpolation needs index + 1, so the last frame also reads as 0: with 4 samples, at =
    // 3.0 gives index 3 and returns 0.
    if (index + 1 >= samples.size())
        return 0;
    const auto fraction = float(at - double(index));
    // For example, at = 2.25 gives 0.75 of samples[2] plus 0.25 of samples[3].
    return samples[index] * (1 - fraction) + samples[index + 1] * fraction;
}

} // namespace

std::unique_ptr<sound::Synth> loadSynth()
{
    const QStringList soundfonts = sound::systemSoundfonts();
    // Only the first soundfont listed is tried, and only when its path ends with that file name.
    if (soundfonts.isEmpty() || !soundfonts.first().endsWith(u"/FluidR3_GM.sf2"))
        return nullptr;
    return sound::Synth::load(soundfonts.first()).synth;
}

std::vector<float> renderScore(
    sound::Synth &synth, const QString &score, int tempo, int semitones, double tailMs)
{
    const notation::ScoreReading reading = notation::parseScore(score);
    return sound::renderOffline(
        synth, sound::timeline(reading.notes, tempo, semitones, reading.rests), tailMs);
}

qint64 frameAt(double ms)
{
    // Rounds to the nearest frame: at a rate of 48,000, 12.5 ms gives frame 600.
    return std::llround(ms * sampleRate / 1000);
}

double loudLevel(const std::vector<float> &samples)
{
    // The loud part: every 10 ms piece within 20 dB of the loudest.
    constexpr std::size_t piece = sampleRate / 100;
    // Each entry is the mean square of one whole 10 ms piece; a trailing part shorter than a piece
    // is left out.
    std::vector<double> powers;
    for (std::size_t at = 0; at + piece <= samples.size(); at += piece) {
        double energy = 0;
        for (std::size_t i = at; i < at + piece; ++i)
            energy += double(samples[i]) * samples[i];
        powers.push_back(energy / piece);
    }
    const double loudest = powers.empty() ? 0 : *std::max_element(powers.begin(), powers.end());
    double sum = 0;
    int count = 0;
    for (const double power : powers) {
        // Dividing the power by 100 is 20 dB. For example, a loudest of 0.01 keeps pieces of
        // 0.0001 or more. In an all-zero sound the loudest is 0, so every piece passes and the
        // level is 0.
        if (power >= loudest / 100) {
            sum += power;
            ++count;
        }
    }
    // This is 0 when the sound is shorter than one piece.
    return count ? std::sqrt(sum / count) : 0;
}

void addNoise(std::vector<float> &samples, double belowDb, unsigned seed)
{
    const double rms = loudLevel(samples);
    std::mt19937 random(seed);
    // The standard deviation is the loud level scaled down by belowDb: 20 dB under an RMS of 0.1
    // gives 0.01. The same seed starts the generator on the same sequence.
    std::normal_distribution<float> noise(0, float(rms * std::pow(10, -belowDb / 20)));
    for (float &sample : samples)
        sample += noise(random);
}

std::vector<float> withVibrato(const std::vector<float> &samples, double cents, double hz)
{
    // A delay d(t) = D (1 - cos 2 pi f t) moves the pitch by the factor 1 - d'(t), whose swing is
    // D 2 pi f / rate.
    const double swing = std::pow(2, cents / 1200) - 1;
    // Solving swing = D 2 pi f / rate for D. For example, 50 cents gives a swing of about 0.0293;
    // at 5 Hz and a rate of 44,100, D is about 41 and the delay peaks at about 82 frames.
    const double depth = swing * sampleRate / (2 * std::numbers::pi * hz);
    std::vector<float> out(samples.size());
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double phase = 2 * std::numbers::pi * hz * double(n) / sampleRate;
        // The delay is 0 at n = 0, so the sound starts unchanged. While the swing stays below 1,
        // the delay grows more slowly than n, so the read position keeps moving forward.
        out[n] = sampleAt(samples, double(n) - depth * (1 - std::cos(phase)));
    }
    return out;
}

std::vector<float> withSlideDown(
    const std::vector<float> &samples, qint64 fromFrame, qint64 glideFrames, double semitones)
{
    std::vector<float> out(samples.size());
    // This is the read position in the source. It advances 2^(above/12) frames per output frame
    // (about 1.1225 for 2 semitones). The output keeps the input's length, and the frames read
    // past the source's end come out silent.
    double at = 0;
    for (std::size_t n = 0; n < out.size(); ++n) {
        out[n] = sampleAt(samples, at);
        const auto since = qint64(n) - fromFrame;
        double above = semitones;
        // A glideFrames of 0 takes this branch as soon as since reaches 0, so the division below
        // never sees zero.
        if (since >= glideFrames)
            above = 0;
        else if (since >= 0)
            above = semitones * (1 - double(since) / double(glideFrames));
        // Halfway through a 2-semitone glide, above is 1, a step of about 1.059 frames.
        at += std::pow(2, above / 12);
    }
    return out;
}

std::vector<float> retuned(const std::vector<float> &samples, double ratio)
{
    // Reading ratio frames per output frame uses up the input in size / ratio frames: a ratio of 2
    // halves the length and raises every pitch an octave.
    std::vector<float> out(std::size_t(double(samples.size()) / ratio));
    for (std::size_t n = 0; n < out.size(); ++n)
        out[n] = sampleAt(samples, double(n) * ratio);
    return out;
}

void addClicks(std::vector<float> &samples, const QList<double> &ms, float peak)
{
    // The tone lasts 8 ms and decays by e^(-800 t), which leaves about 0.0017 of the peak at its
    // end.
    constexpr qint64 clickFrames = sampleRate * 8 / 1000;
    for (const double at : ms) {
        const qint64 from = frameAt(at);
        // A click that runs past the end of the sound is cut off there.
        for (qint64 i = 0; i < clickFrames && from + i < qint64(samples.size()); ++i) {
            const double t = double(i) / sampleRate;
            samples[std::size_t(from + i)]
                += peak * float(std::exp(-t * 800) * std::sin(2 * std::numbers::pi * 2000 * t));
        }
    }
}

void hearOffline(const hearing::AubioLibrary &aubio, double concertPitch,
    const std::vector<float> &samples, const std::function<void(const hearing::HeardNote &)> &heard)
{
    // The first handler of the pair does nothing; only heard notes go on to `heard`.
    hearing::NoteHearing hearing(aubio, concertPitch, { [](int) {}, heard });
    constexpr int block = sampleRate / 100;
    for (std::size_t at = 0; at < samples.size(); at += block)
        hearing.feed(samples.data() + at, int(std::min<std::size_t>(block, samples.size() - at)));
    hearing.finish();
}

} // namespace playedsound
