// Sound for the listening tests, made from this program's own offline render of the harmonica and
// changed as a player's would be: noise under the notes, vibrato, a slide, a harmonica tuned to
// another concert pitch, and the clicks of a metronome.
#pragma once

#include "hearing/heardnote.h"
#include "sound/samplerate.h"
#include "sound/timeline.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace hearing {
struct AubioLibrary;
}
namespace sound {
class Synth;
}

namespace playedsound {

constexpr int sampleRate = sound::sampleRate;

// The synth of FluidR3_GM.sf2, or nothing when that soundfont is not installed.
std::unique_ptr<sound::Synth> loadSynth();

// The score's notes and rests rendered at `tempo`, each note sounding `semitones` from its
// written pitch, with `tailMs` of silence after the last.
std::vector<float> renderScore(
    sound::Synth &synth, const QString &score, int tempo, int semitones = 0, double tailMs = 300);

// The frame at `ms`.
qint64 frameAt(double ms);

// The RMS level of the sound's loud part: every 10 ms within 20 dB of the loudest.
double loudLevel(const std::vector<float> &samples);

// Adds white noise whose level is `belowDb` under the level of the sound's loud part.
void addNoise(std::vector<float> &samples, double belowDb, unsigned seed = 1);

// The sound read through a delay that swings, as a player's vibrato swings the pitch: `cents` up
// and down at `hz`.
std::vector<float> withVibrato(const std::vector<float> &samples, double cents, double hz);

// The sound read fast enough to sound `semitones` higher up to `fromFrame`, that speed falling back
// to the true one over `glideFrames` and staying there: a note played high that slides down.
std::vector<float> withSlideDown(
    const std::vector<float> &samples, qint64 fromFrame, qint64 glideFrames, double semitones);

// The sound read at `ratio` times its speed throughout, every pitch moved by it: a render at A4 =
// 440 Hz becomes one at 440 * ratio.
std::vector<float> retuned(const std::vector<float> &samples, double ratio);

// Adds a metronome's click (a few milliseconds of a decaying 2 kHz tone, as loud as `peak`) at
// each of `ms`.
void addClicks(std::vector<float> &samples, const QList<double> &ms, float peak = 0.5f);

// The sound fed to the note hearing through `aubio` in blocks of 10 ms, as the microphone feeds
// it, tuned to `concertPitch`; each note it hears goes to `heard`.
void hearOffline(const hearing::AubioLibrary &aubio, double concertPitch,
    const std::vector<float> &samples,
    const std::function<void(const hearing::HeardNote &)> &heard);

} // namespace playedsound
