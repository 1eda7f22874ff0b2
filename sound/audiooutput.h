// The synth's way to the speakers: a FluidSynth audio driver through PulseAudio (which PipeWire
// desktops serve too), then ALSA. The driver's own thread pulls samples from the synth, and a
// score's notes are applied at their frames as it does (sound/notescheduler.h).
#pragma once

#include "sound/notescheduler.h"

#include <QString>
#include <atomic>
#include <memory>

struct _fluid_audio_driver_t;

namespace sound {

class Synth;

class AudioOutput {
public:
    // Frames the driver pulls at a time.
    static constexpr int periodFrames = 512;

    // An output playing `synth`, or nothing and why not, in Japanese.
    struct Opened {
        std::unique_ptr<AudioOutput> output;
        QString reason;
    };
    static Opened open(Synth &synth);

    ~AudioOutput();
    // Plays `events` from the next frame the driver pulls, in place of what was still to play.
    void play(const QList<SoundEvent> &events) { m_scheduler.play(events); }
    // Drops what was still to play and silences every note at once.
    void silence() { m_scheduler.silence(); }
    // True when the driver has asked for no samples for a while: its server has gone.
    bool stalled() const;
    AudioOutput(const AudioOutput &) = delete;
    AudioOutput &operator=(const AudioOutput &) = delete;

private:
    explicit AudioOutput(Synth &synth);
    static int pull(
        void *output, int frames, int effectCount, float *effects[], int outCount, float *out[]);

    Synth &m_synth;
    NoteScheduler m_scheduler;
    _fluid_audio_driver_t *m_driver = nullptr;
    std::atomic<qint64> m_lastPullMs;
};

} // namespace sound
