// The synth's way to the speakers: a FluidSynth audio driver through PulseAudio (which PipeWire
// desktops serve too) with 64-frame periods, then ALSA. The driver's own thread pulls samples from
// the synth.
#pragma once

#include <QString>
#include <atomic>
#include <memory>

struct _fluid_audio_driver_t;

namespace sound {

class Synth;

class AudioOutput {
public:
    // An output playing `synth`, or nothing and why not, in Japanese.
    struct Opened {
        std::unique_ptr<AudioOutput> output;
        QString reason;
    };
    static Opened open(Synth &synth);

    ~AudioOutput();
    // True when the driver has asked for no samples for a while: its server has gone.
    bool stalled() const;
    AudioOutput(const AudioOutput &) = delete;
    AudioOutput &operator=(const AudioOutput &) = delete;

private:
    explicit AudioOutput(Synth &synth);
    static int pull(
        void *output, int frames, int effectCount, float *effects[], int outCount, float *out[]);

    Synth &m_synth;
    _fluid_audio_driver_t *m_driver = nullptr;
    std::atomic<qint64> m_lastPullMs;
};

} // namespace sound
