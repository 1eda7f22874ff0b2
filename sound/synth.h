// The harmonica synth: FluidSynth playing the General MIDI Harmonica of a soundfont, dry (no
// reverb, no chorus, whose delay lines would blur the pitch and smear the stops). Only the
// harmonica's samples are read into memory.
//
// Its calls may come from any thread: FluidSynth locks its own state, so the GUI thread plays
// notes while an audio driver's thread renders them.
#pragma once

#include <QString>
#include <memory>

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace sound {

class Synth {
public:
    static constexpr int sampleRate = 44100;
    static constexpr int harmonicaProgram = 22; // General MIDI's Harmonica, counted from 0

    // A synth with the soundfont at `path` loaded, or nothing and why not, in Japanese.
    struct Loaded {
        std::unique_ptr<Synth> synth;
        QString reason;
    };
    static Loaded load(const QString &path);

    ~Synth();
    Synth(const Synth &) = delete;
    Synth &operator=(const Synth &) = delete;

    void noteOn(int key);
    void noteOff(int key);
    // Silences every sounding note at once, without its release.
    void silence();
    // Renders the next `frames` frames, mono.
    void render(float *samples, int frames);

    // For an audio driver playing this synth.
    _fluid_hashtable_t *settings() const { return m_settings; }
    _fluid_synth_t *fluidSynth() const { return m_synth; }

private:
    Synth();

    _fluid_hashtable_t *m_settings = nullptr;
    _fluid_synth_t *m_synth = nullptr;
};

} // namespace sound
