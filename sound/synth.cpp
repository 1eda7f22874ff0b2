#include "sound/synth.h"

#include <QFile>
#include <fluidsynth.h>
#include <vector>

namespace sound {

Synth::Synth() : m_settings(new_fluid_settings())
{
    fluid_settings_setnum(m_settings, "synth.sample-rate", sampleRate);
    fluid_settings_setint(m_settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(m_settings, "synth.reverb.active", 0);
    fluid_settings_setint(m_settings, "synth.chorus.active", 0);
    m_synth = new_fluid_synth(m_settings);
}

Synth::~Synth()
{
    if (m_synth)
        delete_fluid_synth(m_synth);
    delete_fluid_settings(m_settings);
}

Synth::Loaded Synth::load(const QString &path)
{
    if (path.isEmpty())
        return { nullptr, QStringLiteral("サウンドフォントがありません (fluid-soundfont-gm)") };
    const QByteArray file = QFile::encodeName(path);
    if (!QFile::exists(path))
        return { nullptr, QStringLiteral("サウンドフォントがありません: ") + path };
    if (!fluid_is_soundfont(file.constData()))
        return { nullptr, QStringLiteral("サウンドフォントではありません: ") + path };
    std::unique_ptr<Synth> synth(new Synth);
    if (!synth->m_synth)
        return { nullptr, QStringLiteral("シンセサイザーを作れません") };
    const int soundfont = fluid_synth_sfload(synth->m_synth, file.constData(), 1);
    if (soundfont == FLUID_FAILED)
        return { nullptr, QStringLiteral("サウンドフォントを読めません: ") + path };
    if (fluid_synth_program_select(synth->m_synth, 0, soundfont, 0, harmonicaProgram) != FLUID_OK)
        return { nullptr, QStringLiteral("サウンドフォントにハーモニカがありません: ") + path };
    return { std::move(synth), QString() };
}

void Synth::noteOn(int key)
{
    fluid_synth_noteon(m_synth, 0, key, 100);
}

void Synth::noteOff(int key)
{
    fluid_synth_noteoff(m_synth, 0, key);
}

void Synth::silence()
{
    fluid_synth_all_sounds_off(m_synth, -1);
}

void Synth::render(float *samples, int frames)
{
    std::vector<float> right(frames);
    fluid_synth_write_float(m_synth, frames, samples, 0, 1, right.data(), 0, 1);
    for (int i = 0; i < frames; ++i)
        samples[i] = (samples[i] + right[i]) / 2;
}

} // namespace sound
