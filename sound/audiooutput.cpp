#include "sound/audiooutput.h"

#include "sound/fluidsynthlibrary.h"
#include "sound/synth.h"

#include <QDateTime>
#include <QVarLengthArray>

namespace sound {

namespace {

// A driver pulls a period every 12 ms; this long without a pull means it has stopped.
constexpr qint64 stallMs = 500;

// Each of the `count` buffers, from frame `frame` on.
QVarLengthArray<float *, 4> from(float *buffers[], int count, int frame)
{
    QVarLengthArray<float *, 4> moved(count);
    for (int i = 0; i < count; ++i)
        moved[i] = buffers[i] + frame;
    return moved;
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

AudioOutput::AudioOutput(Synth &synth) : m_synth(synth), m_scheduler(synth), m_lastPullMs(nowMs())
{
}

AudioOutput::~AudioOutput()
{
    if (m_driver)
        m_synth.library().delete_fluid_audio_driver(m_driver);
}

int AudioOutput::pull(
    void *output, int frames, int effectCount, float *effects[], int outCount, float *out[])
{
    auto *self = static_cast<AudioOutput *>(output);
    self->m_lastPullMs.store(nowMs(), std::memory_order_relaxed);
    for (int done = 0; done < frames;) {
        const int span = self->m_scheduler.step(frames - done);
        const int result = self->m_synth.library().fluid_synth_process(self->m_synth.fluidSynth(),
            span, effectCount, from(effects, effectCount, done).data(), outCount,
            from(out, outCount, done).data());
        if (result != FLUID_OK)
            return result;
        done += span;
    }
    return FLUID_OK;
}

bool AudioOutput::stalled() const
{
    return nowMs() - m_lastPullMs.load(std::memory_order_relaxed) > stallMs;
}

AudioOutput::Opened AudioOutput::open(Synth &synth)
{
    const FluidSynthLibrary &fluid = synth.library();
    fluid_settings_t *settings = synth.settings();
    // FluidSynth sizes its PulseAudio stream by the period alone, so the period is what keeps the
    // server from running dry between two pulls: at 64 frames it did many times a minute, at 512
    // not once in a 3-minute score. A click is then heard about 14 ms after it; a score keeps its
    // timing all the same.
    fluid.fluid_settings_setint(settings, "audio.period-size", periodFrames);
    fluid.fluid_settings_setint(settings, "audio.periods", 2);
    std::unique_ptr<AudioOutput> output(new AudioOutput(synth));
    for (const char *driver : { "pulseaudio", "alsa" }) {
        fluid.fluid_settings_setstr(settings, "audio.driver", driver);
        output->m_driver
            = fluid.new_fluid_audio_driver2(settings, &AudioOutput::pull, output.get());
        if (output->m_driver)
            return { std::move(output), QString() };
    }
    return { nullptr,
        QStringLiteral("音声の出力先がありません (PulseAudio も ALSA も開けません)") };
}

} // namespace sound
