// The harmonica synth: FluidSynth playing the General MIDI Harmonica of a soundfont, dry (no
// reverb, no chorus, whose delay lines would blur the pitch and smear the stops). FluidSynth is
// given a soundfont of the harmonica alone, taken out of the file (sound/presetextract.h), so that
// it holds neither the other instruments' samples nor its structures for their zones.
//
// A synth is played and rendered by one thread at a time: the audio output's thread
// (sound/audiooutput.h), or whoever renders it offline. FluidSynth itself is loaded when the first
// synth is (sound/fluidsynthlibrary.h).
//
// The synth also sounds the metronome's click (sound/clickvoice.h), mixed into what it renders,
// and tunes every key to the concert pitch (notation/concertpitch.h).
#pragma once

#include "notation/concertpitch.h"
#include "sound/clickvoice.h"
#include "sound/samplerate.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace sound {

struct FluidSynthLibrary;

class Synth {
public:
    static constexpr int sampleRate = sound::sampleRate;
    // The FluidSynth of Debian's libfluidsynth3.
    static constexpr const char *installedFluidSynth = "libfluidsynth.so.3";

    // A synth of the FluidSynth library file `fluidSynth` with the soundfont at `path` loaded, or
    // nothing and why not, in Japanese.
    struct Loaded {
        std::unique_ptr<Synth> synth;
        QString reason;
    };
    static Loaded load(const QString &path, const QByteArray &fluidSynth = installedFluidSynth);
    // The same with FluidSynth reading the whole soundfont itself, as it does for soundfonts whose
    // harmonica cannot be taken out (compressed sf3 samples).
    static Loaded loadWhole(
        const QString &path, const QByteArray &fluidSynth = installedFluidSynth);

    ~Synth();
    Synth(const Synth &) = delete;
    Synth &operator=(const Synth &) = delete;

    void noteOn(int key);
    void noteOff(int key);
    // Sounds the metronome's click, from its start.
    void click();
    // Silences every sounding note and the click at once, without a release.
    void silence();
    // From any thread: tunes every key so that the A above middle C sounds at `hz`, sounding
    // notes and notes to come, from the next note or frame rendered. Nothing for a frequency that
    // is not a positive number.
    void setConcertPitch(double hz);
    // Renders the next `frames` frames, mono.
    void render(float *samples, int frames);

    // For probes that play FluidSynth directly.
    const FluidSynthLibrary &library() const { return *m_library; }
    _fluid_synth_t *fluidSynth() const { return m_synth; }

private:
    // With dynamic sample loading, FluidSynth reads only the samples of the selected preset.
    Synth(const FluidSynthLibrary &library, bool dynamicSampleLoading);
    static Loaded load(const QString &path, const QByteArray &fluidSynth, bool harmonicaAlone);
    // The rendering thread's: tunes FluidSynth to the concert pitch asked for, if it changed.
    void applyConcertPitch();

    const FluidSynthLibrary *m_library;
    _fluid_hashtable_t *m_settings = nullptr;
    _fluid_synth_t *m_synth = nullptr;
    ClickVoice m_click;
    // Asked for by any thread; the rendering thread tunes FluidSynth to it.
    std::atomic<double> m_concertPitch = notation::standardConcertPitch;
    double m_tunedPitch = notation::standardConcertPitch;
};

} // namespace sound
