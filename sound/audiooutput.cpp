#include "sound/audiooutput.h"

#include "sound/fluidsynthlibrary.h"
#include "sound/synth.h"

#include <QDateTime>

namespace sound {

namespace {

// A driver pulls a period every 1.5 ms; this long without a pull means it has stopped.
constexpr qint64 stallMs = 500;

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

AudioOutput::AudioOutput(Synth &synth) : m_synth(synth), m_lastPullMs(nowMs()) { }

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
    return self->m_synth.library().fluid_synth_process(
        self->m_synth.fluidSynth(), frames, effectCount, effects, outCount, out);
}

bool AudioOutput::stalled() const
{
    return nowMs() - m_lastPullMs.load(std::memory_order_relaxed) > stallMs;
}

AudioOutput::Opened AudioOutput::open(Synth &synth)
{
    const FluidSynthLibrary &fluid = synth.library();
    fluid_settings_t *settings = synth.settings();
    // Two periods of 64 frames keep a click about 5 ms from its sound.
    fluid.fluid_settings_setint(settings, "audio.period-size", 64);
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
