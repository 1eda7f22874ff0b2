/*
 * Builds the table of performances that the listening is measured on, and renders each one with
 * FluidSynth the way a player would play it. `playedNotes` turns a score into timed notes at the
 * player's tempo and drift. `shapeAt` gives each note's bend and level at a moment. `renderDry`
 * drives a cached synth in 64-frame blocks, setting controllers once a block. `render` then clips
 * a note, adds reverb, room noise and metronome clicks in that order. `hear` passes the result
 * through the note hearing into a `HeardWriter`, and `markMisses` attaches known failures to rows
 * by name.
 */
#include "tests/support/performances.h"

#include "listen/heardwriter.h"
#include "notation/scorereader.h"
#include "notation/steps.h"
#include "tests/support/playedsound.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <fluidsynth.h>
#include <map>
#include <memory>
#include <numbers>
#include <random>

using namespace Qt::StringLiterals;

namespace performances {

namespace {

constexpr double pi = std::numbers::pi;
// The General MIDI Harmonica, counted from 0.
constexpr int harmonicaProgram = 22;
// The pitch bend's range, set by RPN 0: wide enough for a slide of three semitones and vibrato.
constexpr int bendRangeSemitones = 12;
// FluidSynth renders in blocks of this many frames; the controllers move once a block.
constexpr int blockFrames = 64;
// The level of a player's notes, for a performance of the room alone.
constexpr double quietRoomReference = 0.05;

// `instrumentOf` compares against this exact path, so the reed organ is used only for this file.
const QString fluidR3 = u"/usr/share/sounds/sf2/FluidR3_GM.sf2"_s;
const QString timGm6mb = u"/usr/share/sounds/sf2/TimGM6mb.sf2"_s;
const QString museScoreLite = u"/usr/share/sounds/sf3/MuseScore_General_Lite.sf3"_s;
const QString fluidR3Mono = u"/usr/share/sounds/sf3/FluidR3Mono_GM.sf3"_s;

// The preset a soundfont's harmonica is played with, and how far it sounds from its keys, made
// good by the pitch bend. TimGM6mb's own harmonica is tuned about 30 cents flat, and around C5
// its fundamental is so much weaker than its octave that any pitch detector hears it an octave
// up: its reed organ, another free reed and in tune, stands in for it.
struct Instrument {
    // By default the General MIDI harmonica, with no correction to its tuning.
    int program = harmonicaProgram;
    double cents = 0;
};

Instrument instrumentOf(const QString &soundfont)
{
    // The General MIDI reed organ, counted from 0 like the harmonica above; it is in tune, so it
    // needs no cents.
    constexpr int reedOrgan = 20;
    return soundfont == timGm6mb ? Instrument { reedOrgan, 0 } : Instrument {};
}

// One note as the player plays it, in ms from the start.
struct Played {
    double startMs = 0;
    double endMs = 0;
    int key = 0;
    // A copy of the performance's `every`, or of the override for this note's index.
    Playing playing;
};

// The eighths of the score played at the player's tempo, which moves evenly by `drift` from its
// first eighth to its last: the ms at which each eighth starts, and one more for the end.
std::vector<double> eighthStarts(int eighths, double tempo, double drift)
{
    // The list starts at 0 ms and gets one entry per eighth, so it ends with eighths + 1 entries
    // and the last one is the end of the score.
    std::vector<double> starts { 0 };
    for (int k = 0; k < eighths; ++k) {
        // `at` runs evenly from 0 on the first eighth to 1 on the last; with a single eighth it
        // stays 0 and no division by zero happens.
        const double at = eighths > 1 ? double(k) / (eighths - 1) : 0;
        // An eighth is half of a 60000/tempo quarter, e.g. 300 ms at tempo 100; with drift 0.08
        // the last eighth lasts 30000/108 ≈ 277.8 ms.
        starts.push_back(starts.back() + 30000.0 / (tempo * (1 + drift * at)));
    }
    return starts;
}

QList<Played> playedNotes(const Performance &performance)
{
    const notation::ScoreReading reading = notation::parseScore(performance.score);
    // A score with problems aborts the whole run rather than rendering a wrong performance.
    if (!reading.problems.isEmpty())
        qFatal("a performance's score does not read: %s", qPrintable(performance.score));
    // Rests count as well, so `starts` reaches the end of the last note even when rests come
    // before it.
    int eighths = 0;
    for (const notation::NoteEvent &note : reading.notes)
        eighths += note.eighths;
    for (const notation::RestEvent &rest : reading.rests)
        eighths += rest.eighths;
    // A `playedTempo` of 0 or less means the player keeps the tempo the score is written in.
    const std::vector<double> starts = eighthStarts(eighths,
        performance.playedTempo > 0 ? performance.playedTempo : performance.tempo,
        performance.drift);

    QList<Played> played;
    int eighth = 0;
    // The eighth counter moves in both callbacks, so each note's index into `starts` follows the
    // notes and rests in the order `forEachStep` visits them.
    notation::forEachStep(
        reading.notes, reading.rests,
        [&](qsizetype i) {
            Playing playing = performance.every;
            // The index counts notes only, not rests; when an index appears twice the later entry
            // wins.
            for (const auto &[index, instead] : performance.notes) {
                if (index == i)
                    playing = instead;
            }
            const int end = eighth + reading.notes[i].eighths;
            // The key is transposed by `semitones`, so the sound moves while the score stays the
            // same.
            played.append({ starts[std::size_t(eighth)], starts[std::size_t(end)],
                reading.notes[i].pitch + performance.semitones, playing });
            eighth = end;
        },
        [&](qsizetype i) { eighth += reading.rests[i].eighths; });
    for (Played &note : played) {
        // `shiftMs` moves both ends together, so a note played early or late keeps its length.
        note.startMs += note.playing.shiftMs;
        note.endMs += note.playing.shiftMs;
    }
    // After shifting, no note runs past the start of the next one, so only one note sounds at a
    // time.
    for (qsizetype i = 0; i + 1 < played.size(); ++i)
        played[i].endMs = std::min(played[i].endMs, played[i + 1].startMs);
    // A tongued note stops a little before the next one starts.
    for (qsizetype i = 0; i + 1 < played.size(); ++i) {
        // Only notes that touch the next one, within 1 ms, are shortened; e.g. at tempo 100 with a
        // gap of 40, a note ending at 600 where the next starts ends at 560 instead. A note
        // followed by a rest keeps its end.
        if (played[i].endMs >= played[i + 1].startMs - 1)
            played[i].endMs -= performance.gapMs;
    }
    return played;
}

// The pitch bend and the level, in cents and dB, of `note` at `ms`.
std::pair<double, double> shapeAt(const Played &note, double ms)
{
    const Playing &p = note.playing;
    const double since = ms - note.startMs;
    const double left = note.endMs - ms;
    // The held offset and the vibrato apply over the whole note; the vibrato's sine starts at 0 at
    // the attack.
    double cents = p.heldCents + p.vibratoCents * std::sin(2 * pi * p.vibratoHz * since / 1000);
    // The tremolo is 0 dB at the attack and reaches −`tremoloDb` half a period later.
    double db = -p.tremoloDb * (1 - std::cos(2 * pi * p.tremoloHz * since / 1000)) / 2;
    if (p.slideMs > 0 && since < p.slideMs)
        cents += p.slideCents * (1 + std::cos(pi * since / p.slideMs)) / 2;
    if (p.fallMs > 0 && left < p.fallMs) {
        // `u` runs from 0 to 1 over the last `fallMs`, so the pitch falls quadratically by up to
        // `fallCents` while the level drops by up to 10 dB.
        const double u = 1 - left / p.fallMs;
        cents -= p.fallCents * u * u;
        db -= 10 * u;
    }
    if (p.fadeMs > 0 && left < p.fadeMs)
        db -= p.fadeDb * (1 - left / p.fadeMs);
    return { cents, db };
}

// The controller value of a level in dB under GM's concave curve for CC7 and CC11.
int controllerFor(double db)
{
    // 0 dB gives 127 and −20 dB gives 127 × 10^−0.5 ≈ 40. The floor of 1 keeps any level, however
    // low, from muting the channel.
    return std::clamp(int(std::lround(127 * std::pow(10, db / 40))), 1, 127);
}

// Owns one FluidSynth; the settings exist from construction, while the synth and font are only set
// once loading succeeds.
struct FluidSynth {
    fluid_settings_t *settings = new_fluid_settings();
    fluid_synth_t *synth = nullptr;
    int font = FLUID_FAILED;
    ~FluidSynth()
    {
        // The synth is deleted before the settings it was made from.
        if (synth)
            delete_fluid_synth(synth);
        delete_fluid_settings(settings);
    }
};

std::optional<std::vector<float>> renderDry(
    const QString &soundfont, const QList<Played> &played, double tailMs)
{
    // Each soundfont is loaded once: reading a compressed one takes seconds.
    static std::map<QString, std::unique_ptr<FluidSynth>> loaded;
    // A soundfont that fails to load leaves its slot empty, so a later call tries to load it
    // again.
    std::unique_ptr<FluidSynth> &slot = loaded[soundfont];
    if (!slot) {
        auto made = std::make_unique<FluidSynth>();
        fluid_settings_setnum(made->settings, "synth.sample-rate", sampleRate);
        // Reverb and chorus are off, so the only room in the sound is the one `reverberate` adds.
        fluid_settings_setint(made->settings, "synth.reverb.active", 0);
        fluid_settings_setint(made->settings, "synth.chorus.active", 0);
        fluid_settings_setint(made->settings, "synth.verbose", 0);
        made->synth = new_fluid_synth(made->settings);
        if (!made->synth)
            return std::nullopt;
        made->font = fluid_synth_sfload(made->synth, soundfont.toLocal8Bit().constData(), 1);
        if (made->font == FLUID_FAILED)
            return std::nullopt;
        slot = std::move(made);
    }
    FluidSynth &fluid = *slot;
    // The synth is shared between renders; resetting it drops the previous render's notes and
    // controllers, which is why the bend range is set again below.
    fluid_synth_system_reset(fluid.synth);
    // Channel 0, bank 0; a failure leaves no sound to measure, so the render is refused.
    if (fluid_synth_program_select(fluid.synth, 0, fluid.font, 0, instrumentOf(soundfont).program)
        != FLUID_OK)
        return std::nullopt;
    // RPN 0, the pitch bend's range.
    fluid_synth_cc(fluid.synth, 0, 101, 0);
    // CC101 and CC100 at 0 select RPN 0; CC6 then sets 12 semitones and CC38 sets 0 cents.
    fluid_synth_cc(fluid.synth, 0, 100, 0);
    fluid_synth_cc(fluid.synth, 0, 6, bendRangeSemitones);
    fluid_synth_cc(fluid.synth, 0, 38, 0);

    const double endMs = (played.isEmpty() ? 0 : played.back().endMs) + tailMs;
    // One extra block makes sure the loop below, which only writes whole blocks, reaches `endMs`.
    std::vector<float> samples(std::size_t(endMs * sampleRate / 1000) + blockFrames, 0.0f);
    // The soundfont's own tuning error is added to every bend so the note sounds at its key.
    const double tuning = instrumentOf(soundfont).cents;
    qsizetype next = 0; // the next note to start
    std::optional<qsizetype> sounding;
    std::vector<float> right(blockFrames);
    // Each block first ends a note whose end has passed, then starts the next note if its start
    // has come, and otherwise only reshapes the sounding note; every change lands on a block
    // boundary.
    for (std::size_t at = 0; at + blockFrames <= samples.size(); at += blockFrames) {
        const double ms = double(at) * 1000 / sampleRate;
        if (sounding && played[*sounding].endMs <= ms) {
            const Played &note = played[*sounding];
            fluid_synth_noteoff(fluid.synth, 0, note.key);
            // The chord's other notes are stopped with the note they were started with.
            for (const int other : note.playing.alsoSounding)
                fluid_synth_noteoff(fluid.synth, 0, note.key + other);
            sounding.reset();
        }
        if (next < played.size() && played[next].startMs <= ms) {
            const Played &note = played[next];
            // A note still sounding when the next one starts is stopped first, together with its
            // chord.
            if (sounding) {
                fluid_synth_noteoff(fluid.synth, 0, played[*sounding].key);
                for (const int other : played[*sounding].playing.alsoSounding)
                    fluid_synth_noteoff(fluid.synth, 0, played[*sounding].key + other);
            }
            const auto [cents, db] = shapeAt(note, ms);
            // 8192 is no bend and 8192 steps span the 12-semitone range, e.g. +100 cents gives
            // 8192 + 100 × 8192 / 1200 ≈ 8875; the result is clamped to the 14-bit range.
            fluid_synth_pitch_bend(fluid.synth, 0,
                std::clamp(
                    int(std::lround(8192 + (cents + tuning) * 8192 / (bendRangeSemitones * 100))),
                    0, 16383));
            // At the attack the whole shape goes on the expression and the volume is full; from
            // the next block the shape is split between the two.
            fluid_synth_cc(fluid.synth, 0, 11, controllerFor(db));
            fluid_synth_cc(fluid.synth, 0, 7, 127);
            fluid_synth_noteon(fluid.synth, 0, note.key, note.playing.velocity);
            for (const int other : note.playing.alsoSounding)
                fluid_synth_noteon(fluid.synth, 0, note.key + other, note.playing.velocity * 3 / 4);
            // The new note becomes the sounding one and `next` moves past it.
            sounding = next++;
        } else if (sounding) {
            const Played &note = played[*sounding];
            const auto [cents, db] = shapeAt(note, ms);
            fluid_synth_pitch_bend(fluid.synth, 0,
                std::clamp(
                    int(std::lround(8192 + (cents + tuning) * 8192 / (bendRangeSemitones * 100))),
                    0, 16383));
            // The tremolo on the expression, the fades on the volume.
            const double tremolo = -note.playing.tremoloDb
                * (1 - std::cos(2 * pi * note.playing.tremoloHz * (ms - note.startMs) / 1000)) / 2;
            // Volume and expression multiply on the same curve, so their dB add up: the tremolo
            // plus `db` − tremolo gives `db` again.
            fluid_synth_cc(fluid.synth, 0, 11, controllerFor(tremolo));
            fluid_synth_cc(fluid.synth, 0, 7, controllerFor(db - tremolo));
        }
        // Left goes straight into `samples` and right into a scratch block; the two are then
        // averaged into one mono channel.
        fluid_synth_write_float(
            fluid.synth, blockFrames, samples.data() + at, 0, 1, right.data(), 0, 1);
        for (int i = 0; i < blockFrames; ++i)
            samples[at + std::size_t(i)]
                = (samples[at + std::size_t(i)] + right[std::size_t(i)]) / 2;
    }
    return samples;
}

std::size_t frameOf(double ms)
{
    // A note shifted before the start is clamped to frame 0.
    return std::size_t(std::max(0.0, ms) * sampleRate / 1000);
}

// The loud note played 12 dB louder, and everything clipped at the peak of the rest.
void clip(std::vector<float> &samples, const Played &loud)
{
    // The loud note's span runs 100 ms past its end, so its tail is not counted in the peak
    // either.
    const std::size_t from = frameOf(loud.startMs);
    const std::size_t to = std::min(samples.size(), frameOf(loud.endMs + 100));
    float peak = 0;
    // The peak is taken over everything outside that span, i.e. the level the rest of the
    // recording reaches.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (i < from || i >= to)
            peak = std::max(peak, std::abs(samples[i]));
    }
    for (std::size_t i = from; i < to; ++i)
        samples[i] = std::clamp(samples[i] * 4, -peak, peak);
}

// A room's reverb: the sound convolved with a sparse decaying noise (velvet noise), 3 dB under the
// direct sound.
void reverberate(std::vector<float> &samples, double seconds)
{
    // A fixed seed gives the same reverb on every run, so results can be compared.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    constexpr int tapsPerSecond = 2000;
    // About one tap every 1/2000 s; each tap is jittered within its own slot, so tap frames only
    // grow and the last tap is the farthest.
    const double spacing = double(sampleRate) / tapsPerSecond;
    std::vector<std::pair<std::size_t, float>> taps;
    double energy = 0;
    const std::size_t delay = frameOf(10);
    for (double at = 0; at < seconds * sampleRate; at += spacing) {
        const auto frame = std::size_t(at + unit(random) * (spacing - 1));
        // 6.91 is ln 1000, so the taps fall by 60 dB over `seconds`: the reverb time is given as
        // RT60.
        const double gain = std::exp(-6.91 * double(frame) / (seconds * sampleRate))
            * (unit(random) < 0.5 ? -1 : 1);
        taps.emplace_back(delay + frame, float(gain));
        energy += gain * gain;
    }
    // Scales the taps' total energy to 0.5, so the reverb sits 3 dB under the direct sound.
    const auto scale = float(std::sqrt(0.5 / energy));
    // The output grows by the farthest tap, which is the last one, so the tail fits.
    std::vector<float> out(samples.size() + taps.back().first, 0.0f);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float dry = samples[i];
        // Silent samples add nothing, which skips the tap loop over long silences.
        if (dry == 0)
            continue;
        out[i] += dry;
        for (const auto &[offset, gain] : taps)
            out[i + offset] += dry * gain * scale;
    }
    samples = std::move(out);
}

// Noise of RMS `level`, low-passed by a one-pole filter at `cornerHz`.
std::vector<float> lowNoise(std::size_t frames, double level, double cornerHz, unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> white(0, 1);
    // A one-pole low-pass: the closer `a` is to 1, the lower the corner.
    const double a = std::exp(-2 * pi * cornerHz / sampleRate);
    std::vector<float> noise(frames);
    double state = 0;
    double energy = 0;
    for (float &sample : noise) {
        state = a * state + (1 - a) * white(random);
        sample = float(state);
        energy += state * state;
    }
    // Scales the noise to exactly `level` RMS; the tiny term avoids dividing by zero, and zero
    // frames give a scale of 0.
    const double scale = frames ? level / std::sqrt(energy / double(frames) + 1e-30) : 0;
    for (float &sample : noise)
        sample = float(sample * scale);
    return noise;
}

// The silences a player breathes in, in ms: before the first note, in every gap and rest, and
// every few seconds in a room where nobody plays.
QList<std::pair<double, double>> breaths(const QList<Played> &played, double lengthMs)
{
    QList<std::pair<double, double>> silences;
    if (played.isEmpty()) {
        // With no notes, 900 ms breaths start every 2300 ms from 500 ms, as long as each one fits
        // before the end.
        for (double at = 500; at + 900 < lengthMs; at += 2300)
            silences.append({ at, at + 900 });
        return silences;
    }
    // A breath of up to 300 ms just before the first note, cut short when the note starts sooner.
    silences.append({ std::max(0.0, played.front().startMs - 300), played.front().startMs });
    for (qsizetype i = 0; i + 1 < played.size(); ++i) {
        // Only gaps of at least 30 ms get a breath, so a tongued gap of 40 or 50 ms does.
        if (played[i + 1].startMs - played[i].endMs >= 30)
            silences.append({ played[i].endMs, played[i + 1].startMs });
    }
    return silences;
}

void addRoomNoise(std::vector<float> &samples, const Room &room, const QList<Played> &played)
{
    // Room levels are dB below the notes' loud level, or below a fixed 0.05 when nothing is
    // played.
    const double reference
        = played.isEmpty() ? quietRoomReference : playedsound::loudLevel(samples);
    if (room.breathDb > 0) {
        const std::vector<float> breath
            = lowNoise(samples.size(), reference * std::pow(10, -room.breathDb / 20), 2000, 3);
        for (const auto &[from, to] : breaths(played, double(samples.size()) * 1000 / sampleRate)) {
            const std::size_t first = frameOf(from);
            const std::size_t last = std::min(samples.size(), frameOf(to));
            for (std::size_t i = first; i < last; ++i) {
                // A half-sine window makes each breath rise and fall inside its silence, without
                // clicks at its edges.
                const double u = double(i - first) / double(last - first);
                samples[i] += float(breath[i] * std::sin(pi * u));
            }
        }
    }
    if (room.humDb > 0) {
        const double level = reference * std::pow(10, -room.humDb / 20);
        // Mains at 50 Hz and its harmonics, falling off.
        const double amplitude = level * std::sqrt(2.0) / std::sqrt(1 + 0.25 + 0.11 + 0.06);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double t = double(i) / sampleRate;
            double hum = 0;
            for (int h = 1; h <= 4; ++h)
                hum += std::sin(2 * pi * 50 * h * t) / h;
            samples[i] += float(amplitude * hum);
        }
    }
    if (room.fanDb > 0) {
        const std::vector<float> fan
            = lowNoise(samples.size(), reference * std::pow(10, -room.fanDb / 20), 400, 5);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] += fan[i];
    }
}

void addClicks(std::vector<float> &samples, int tempo)
{
    // An 8 ms click at 2 kHz decaying as e^−800t, down to e^−6.4 ≈ 0.002 by its end.
    constexpr int clickFrames = sampleRate * 8 / 1000;
    const double beatMs = 60000.0 / tempo;
    // Clicks fall from 0 ms on every beat, e.g. every 600 ms at tempo 100, to match a writer whose
    // metronome starts at 0.
    for (double ms = 0; frameOf(ms) < samples.size(); ms += beatMs) {
        const std::size_t from = frameOf(ms);
        for (int i = 0; i < clickFrames && from + std::size_t(i) < samples.size(); ++i) {
            const double t = double(i) / sampleRate;
            samples[from + std::size_t(i)]
                += 0.2f * float(std::exp(-t * 800) * std::sin(2 * pi * 2000 * t));
        }
    }
}

// Table rows -------------------------------------------------------------------------------------

const QString lick = u" ド(４:ふ)- レ(４:す)- ミ(５:ふ)-- ソ(６:ふ)- ミ(５:ふ)- レ(４:す)--"_s;

QString fontName(const QString &soundfont)
{
    // E.g. "/usr/share/sounds/sf2/FluidR3_GM.sf2" gives "FluidR3_GM".
    return QFileInfo(soundfont).completeBaseName();
}

// What the listening does not write yet, and why.
void markMisses(QList<Performance> &all)
{
    // Matched as substrings of the full name, font suffix included, so most of these hit a single
    // font; when two entries match, the later one wins.
    const QList<std::pair<QString, QString>> misses {
        { u"a tongue-blocked octave on TimGM6mb"_s,
            u"the reed organ's long release holds the chord before into the octave split, which "
            "is heard at that chord's top note"_s },
        { u"reverb, breath, hum and a fan on TimGM6mb"_s,
            u"the reed organ's long release in a room joins the repeated notes after the rest and "
            "makes the last note an eighth long"_s },
        { u"breath in a room of 0.6 s, tempo 120 on TimGM6mb"_s,
            u"the reed organ's long release in a room holds the first note over the rest after it "
            "and makes the last note an eighth long"_s },
        { u"a room's reverb of 0.6 s on TimGM6mb"_s,
            u"the reed organ's long release in a room makes the last note an eighth long"_s },
        { u"on the metronome, vibrato and a room"_s,
            u"the metronome's clicks in a room split a held note"_s },
        { u"tremolo 15 dB at 3 Hz, tempo 80 on TimGM6mb"_s,
            u"a tremolo's rise after the reed organ's note has ended is heard as a note"_s },
        { u"tremolo 15 dB at 8 Hz, tempo 120 on TimGM6mb"_s,
            u"the reed organ's tremolo at 8 Hz dips as sharply as an attack"_s },
    };
    for (Performance &performance : all) {
        for (const auto &[name, why] : misses) {
            if (performance.name.contains(name))
                performance.knownMiss = why;
        }
    }
}

} // namespace

QStringList soundfonts()
{
    // The four soundfonts in a fixed order; `table()` repeats its per-font rows in this order.
    return { fluidR3, timGm6mb, museScoreLite, fluidR3Mono };
}

QList<Performance> table()
{
    QList<Performance> all;
    // Every row's name gets " on <font>", which is what `markMisses` matches against.
    const auto add = [&](Performance p) {
        p.name += u" on "_s + fontName(p.soundfont);
        all.append(std::move(p));
    };
    const QStringList fonts = soundfonts();
    for (const QString &font : fonts) {
        // Vibrato: the pitch swinging at 4 to 8 Hz, up to 50 cents each way.
        Performance v;
        v.soundfont = font;
        v.score = u" ソ(６:ふ)---- ミ(５:ふ)-- ド(４:ふ)-------- レ(４:す)--"_s;
        for (const auto &[cents, hz, tempo] : { std::tuple { 50.0, 4.0, 60 },
                 std::tuple { 40.0, 6.0, 100 }, std::tuple { 50.0, 8.0, 140 } }) {
            v.name = u"vibrato %1 cents at %2 Hz, tempo %3"_s.arg(cents).arg(hz).arg(tempo);
            v.tempo = tempo;
            // Designated initializers leave every other field of `Playing` at its default.
            v.every = Playing { .vibratoCents = cents, .vibratoHz = hz };
            add(v);
        }

        // Tremolo: the level dipping up to 15 dB at 3 to 8 Hz; and re-tongued repeats beside it.
        Performance t;
        t.soundfont = font;
        t.score = u" ラ(６:す)---- ド(７:ふ)-------- ソ(６:ふ)-- ソ(６:ふ)--"_s;
        for (const auto &[db, hz, tempo] : { std::tuple { 15.0, 3.0, 80 },
                 std::tuple { 12.0, 5.0, 100 }, std::tuple { 15.0, 8.0, 120 } }) {
            t.name = u"tremolo %1 dB at %2 Hz, tempo %3"_s.arg(db).arg(hz).arg(tempo);
            t.tempo = tempo;
            // A 40 ms gap re-tongues the repeated notes, so they are played as two notes.
            t.gapMs = 40;
            t.every = Playing { .tremoloDb = db, .tremoloHz = hz };
            add(t);
        }

        // Bends slid into from the unbent reed, one held short; a scoop up into a note; a slide
        // from 1 draw into a bent 2 draw; a fall-off at a note's end.
        Performance b;
        b.soundfont = font;
        b.name = u"bends slid into from the unbent note"_s;
        b.score = u" レb(１:すB)-- ソb(２:すB)-- シb(３:すB)-- レb(４:すB)---- ラb(６:すB)--"_s;
        b.tempo = 90;
        b.every = Playing { .slideCents = 100, .slideMs = 150 };
        // Indices count notes: the second note slides from 200 cents above, and the fourth ends 40
        // cents above its bent pitch, short of the bend.
        b.notes = { { 1, Playing { .slideCents = 200, .slideMs = 200 } },
            { 3, Playing { .slideCents = 100, .slideMs = 200, .heldCents = 40 } } };
        add(b);
        Performance s;
        s.soundfont = font;
        s.name = u"scoops from below and a fall-off"_s;
        s.score = u" ソ(６:ふ)-- ミ(５:ふ)-- ド(４:ふ)---- ソ(６:ふ)--"_s;
        s.tempo = 110;
        // A negative slide starts each note 300 cents below and rises into it; the last note
        // instead falls 300 cents at its end.
        s.every = Playing { .slideCents = -300, .slideMs = 120 };
        s.notes = { { 2, Playing { .slideCents = -200, .slideMs = 200 } },
            { 3, Playing { .fallCents = 300, .fallMs = 180 } } };
        add(s);
        Performance h;
        h.soundfont = font;
        h.name = u"a slide from 1 draw into a bent 2 draw, a bend held 40 cents short"_s;
        h.score = u" レ(１:す)- ソb(２:すB)--- シb(３:すB)-- ソ(３:ふ)--"_s;
        h.tempo = 100;
        h.notes = { { 1, Playing { .slideCents = -300, .slideMs = 200 } },
            { 2, Playing { .slideCents = 100, .slideMs = 150, .heldCents = 40 } } };
        add(h);

        // Fading tails: the last note fading over a second, at its own level.
        Performance f;
        f.soundfont = font;
        f.name = u"a fading last note"_s;
        f.score = u" ミ(５:ふ)- レ(４:す)- ド(４:ふ)--------"_s;
        f.tempo = 100;
        f.notes = { { 2, Playing { .fadeDb = 35, .fadeMs = 1000 } } };
        add(f);
        Performance q;
        q.soundfont = font;
        q.name = u"quiet notes fading, tempo 60"_s;
        q.score = u" ソ(６:ふ)-- ﾌｧ(５:す)---- ミ(５:ふ)------"_s;
        q.tempo = 60;
        q.every = Playing { .fadeDb = 25, .fadeMs = 1000 };
        // A lower velocity makes the notes quieter from the attack on, on top of their fades.
        q.every.velocity = 50;
        add(q);

        // Chords and octave splits: the top note is written.
        Performance c;
        c.soundfont = font;
        c.name = u"chords of 1-2-3 draw and 4-5-6 blow, a tongue-blocked octave"_s;
        c.score = u" シ(３:す)-- ソ(６:ふ)-- ド(４:ふ)-- ミ(５:ふ)--"_s;
        c.tempo = 100;
        c.gapMs = 40;
        // Offsets in semitones from the played key: two lower notes for each chord, and the octave
        // below for the split.
        c.notes = { { 0, Playing { .alsoSounding = { -4, -9 } } },
            { 1, Playing { .alsoSounding = { -3, -7 } } },
            { 2, Playing { .alsoSounding = { -12 } } } };
        add(c);

        // A room and a cheap microphone, each alone and all together.
        Performance r;
        r.soundfont = font;
        r.score = lick + u" 休-- ソ(６:ふ)- ソ(６:ふ)- ミ(５:ふ)--"_s;
        r.tempo = 100;
        r.gapMs = 50;
        // The same performance takes each room in turn; the score, tempo and 50 ms gap stay.
        for (const auto &[name, room] :
            { std::pair { "a room's reverb of 0.6 s", Room { 0.6, 0, 0, 0, std::nullopt } },
                std::pair { "breath between notes", Room { 0, 20, 0, 0, std::nullopt } },
                std::pair { "hum 40 dB down", Room { 0, 0, 40, 0, std::nullopt } },
                std::pair { "a fan 40 dB down", Room { 0, 0, 0, 40, std::nullopt } },
                std::pair {
                    "reverb, breath, hum and a fan", Room { 0.6, 25, 40, 40, std::nullopt } } }) {
            r.name = QString::fromUtf8(name);
            r.room = room;
            add(r);
        }
        // Breath over the echoes of notes that end before rests, at a quicker tempo.
        r.name = u"breath in a room of 0.6 s, tempo 120"_s;
        r.score = u" ソ(６:ふ)-- 休- ミ(５:ふ)- レ(４:す)---- 休-- ド(４:ふ)-- ミ(５:ふ)--"_s;
        r.tempo = 120;
        r.room = { 0.6, 25, 0, 0, std::nullopt };
        add(r);
        // Legato leaps an octave to the same note name: down under a fan, and up.
        const QString leapDown
            = u" ド(４:ふ)-- レ(４:す)-- ミ(５:ふ)- 休- ソ(６:ふ)---- ソ(３:ふ)-- ド(４:ふ)--"_s;
        const QString leapUp = u" レ(４:す)-- ド(４:ふ)-- ド(７:ふ)---- ラ(６:す)--"_s;
        for (const auto &[name, score, fanDb, tempos] :
            { std::tuple { "an octave leap down under a fan 40 dB down", leapDown, 40.0,
                  QList<int> { 80, 100, 120 } },
                std::tuple { "an octave leap up", leapUp, 0.0, QList<int> { 80, 140 } } }) {
            for (const int tempo : tempos) {
                Performance o;
                o.soundfont = font;
                o.name = QString::fromUtf8(name) + u", tempo %1"_s.arg(tempo);
                o.score = score;
                o.tempo = tempo;
                // The leap up gets a fan of 0 dB, which `addRoomNoise` treats as no fan.
                o.room.fanDb = fanDb;
                add(o);
            }
        }
        Performance k;
        k.soundfont = font;
        k.name = u"a clipped loud note"_s;
        k.score = lick;
        k.tempo = 120;
        // The third played note, counted from 0, is played 12 dB louder and clipped.
        k.room.clippedNote = 2;
        add(k);
    }

    // Tempos from 60 to 180, each key of the menu, the player's own tempo, the metronome.
    for (const int tempo : { 60, 140, 180 }) {
        Performance p;
        p.soundfont = fluidR3;
        p.name = u"a lick at tempo %1"_s.arg(tempo);
        p.score = lick;
        p.tempo = tempo;
        p.gapMs = 30;
        p.every = Playing { .vibratoCents = 20, .vibratoHz = 5 };
        add(p);
    }
    for (const int key : { -5, -3, 2, 5, 7, 9 }) {
        Performance p;
        // Odd keys play on MuseScore Lite and even ones on FluidR3: −5, −3, 5, 7 and 9 against 2
        // (−5 % 2 is −1, still true).
        p.soundfont = key % 2 ? museScoreLite : fluidR3;
        p.name = u"a blues lick on a harmonica %1 semitones from C"_s.arg(key);
        p.score = u" レ(１:す)- ソb(２:すB)- ソ(２:す)-- シb(３:すB)- シ(３:す)- ソ(３:ふ)--"
                  " ミ(２:ふ)-- レ(１:す)----"_s;
        p.tempo = 90;
        // Transposes the played keys; `hear` passes the same semitones to the writer.
        p.semitones = key;
        p.every = Playing { .vibratoCents = 25, .vibratoHz = 5 };
        p.notes = { { 1, Playing { .slideCents = 100, .slideMs = 120 } },
            { 3, Playing { .slideCents = 100, .slideMs = 120 } },
            { 4, Playing { .slideCents = 100, .slideMs = 150, .heldCents = 30 } },
            { 7, Playing { .fadeDb = 30, .fadeMs = 1000 } } };
        add(p);
    }
    // Bends slid into, each followed legato by its unbent note, on the low keys, where the bent
    // reed and the next note are a semitone or two apart.
    for (const int key : { -5, -7 }) {
        for (const QString &font : { fluidR3, museScoreLite, fluidR3Mono }) {
            Performance p;
            p.soundfont = font;
            p.name
                = u"bends and the unbent notes after them on a harmonica %1 semitones from C"_s.arg(
                    key);
            p.score
                = u" レb(４:すB)- レ(４:す)-- ソb(２:すB)- ソ(２:す)-- シb(３:すB)-- シ(３:す)--"_s;
            p.tempo = 120;
            p.semitones = key;
            p.every = Playing { .vibratoCents = 25, .vibratoHz = 5 };
            p.notes = { { 0, Playing { .slideCents = 100, .slideMs = 100 } },
                { 2, Playing { .slideCents = 100, .slideMs = 100 } },
                { 4, Playing { .slideCents = 100, .slideMs = 100 } } };
            add(p);
        }
    }
    for (const auto &[factor, drift] : { std::pair { 0.85, 0.0 }, std::pair { 1.15, 0.0 },
             std::pair { 1.0, 0.08 }, std::pair { 1.0, -0.08 } }) {
        Performance p;
        p.soundfont = timGm6mb;
        // `playedTempo` is 85 or 115 against a scored 100; a drift of ±0.08 takes the last eighth
        // to 108 or 92.
        p.name = drift == 0 ? u"played %1 % of the menu's tempo"_s.arg(factor * 100)
                            : u"drifting %1 %"_s.arg(drift * 100);
        p.score
            = u" ド(４:ふ)- レ(４:す)- ミ(５:ふ)-- ﾌｧ(５:す)- ミ(５:ふ)- レ(４:す)-- ド(４:ふ)----"
              " ミ(５:ふ)- ソ(６:ふ)- ラ(６:す)-- ソ(６:ふ)-------- ミ(５:ふ)-- ド(４:ふ)--"_s;
        p.tempo = 100;
        p.playedTempo = 100 * factor;
        p.drift = drift;
        p.gapMs = 30;
        add(p);
    }
    {
        Performance p;
        p.soundfont = museScoreLite;
        p.name = u"on the metronome, vibrato and a room"_s;
        p.score = u" 休-- ド(４:ふ)- レ(４:す)- ミ(５:ふ)-- 休- ソ(６:ふ)---"_s;
        p.tempo = 100;
        p.metronome = true;
        p.every = Playing { .vibratoCents = 30, .vibratoHz = 6 };
        p.room = { 0.4, 30, 40, 0, std::nullopt };
        add(p);
    }
    {
        Performance p;
        p.soundfont = fluidR3;
        p.name = u"five minutes of breath, hum and a fan"_s;
        // No score: the 300 s tail is the whole sound, so the room noise is measured against the
        // fixed quiet reference, with breaths every 2.3 s.
        p.silenceSeconds = 300;
        p.room = { 0, 20, 40, 40, std::nullopt };
        add(p);
    }
    // Runs last, once every name is final.
    markMisses(all);
    return all;
}

std::optional<Rendered> render(const Performance &performance)
{
    const QList<Played> played = playedNotes(performance);
    // At least 500 ms after the last note, so release and reverb tails are heard.
    const double tailMs = std::max(500.0, performance.silenceSeconds * 1000);
    std::optional<std::vector<float>> samples = renderDry(performance.soundfont, played, tailMs);
    if (!samples)
        return std::nullopt;
    // Clipping comes before the reverb and the noise, so only the dry note is flattened; the
    // clicks go on last, without reverb.
    if (performance.room.clippedNote)
        clip(*samples, played[*performance.room.clippedNote]);
    if (performance.room.reverbSeconds > 0)
        reverberate(*samples, performance.room.reverbSeconds);
    addRoomNoise(*samples, performance.room, played);
    if (performance.metronome)
        addClicks(*samples, performance.tempo);

    Rendered rendered { std::move(*samples), {} };
    // The start and key of each played note, shifts and transposition included.
    for (const Played &note : played)
        rendered.notes.append({ note.startMs, note.key });
    return rendered;
}

Heard hear(const hearing::AubioLibrary &aubio, const Performance &performance,
    const std::vector<float> &samples)
{
    // With the metronome on, the writer's grid starts at 0 ms, the time of the first click
    // `addClicks` added.
    listen::HeardWriter writer(performance.tempo, performance.semitones,
        performance.metronome ? std::optional<qint64>(0) : std::nullopt);
    Heard heard;
    // Heard at 440 Hz; the performances take no other concert pitch.
    playedsound::hearOffline(aubio, 440, samples, [&](const hearing::HeardNote &note) {
        heard.notes.append(note);
        heard.steps += writer.heard(note, notation::KeyMode::Major);
    });
    heard.steps += writer.finish();
    heard.unplayable = writer.unplayableCount();
    return heard;
}

QString describe(const QList<hearing::HeardNote> &notes)
{
    QStringList parts;
    for (const hearing::HeardNote &note : notes) {
        // Frames are turned into ms at the rendering's sample rate, e.g. "60 300-560 ms".
        parts.append(u"%1 %2-%3 ms"_s.arg(note.key)
                         .arg(note.startFrame * 1000 / sampleRate)
                         .arg(note.endFrame * 1000 / sampleRate));
    }
    return parts.join(u", "_s);
}

} // namespace performances
