#include "sound/synth.h"

#include "sound/fluidsynthlibrary.h"

#include <QFile>
#include <vector>

namespace sound {

Synth::Synth(const FluidSynthLibrary &library)
    : m_library(&library), m_settings(library.new_fluid_settings())
{
    m_library->fluid_settings_setnum(m_settings, "synth.sample-rate", sampleRate);
    m_library->fluid_settings_setint(m_settings, "synth.dynamic-sample-loading", 1);
    m_library->fluid_settings_setint(m_settings, "synth.reverb.active", 0);
    m_library->fluid_settings_setint(m_settings, "synth.chorus.active", 0);
    m_synth = m_library->new_fluid_synth(m_settings);
}

Synth::~Synth()
{
    if (m_synth)
        m_library->delete_fluid_synth(m_synth);
    m_library->delete_fluid_settings(m_settings);
}

Synth::Loaded Synth::load(const QString &path, const QByteArray &fluidSynth)
{
    const FluidSynthLibrary::Loaded library = FluidSynthLibrary::load(fluidSynth);
    if (!library.library)
        return { nullptr, library.reason };
    const FluidSynthLibrary &fluid = *library.library;
    if (path.isEmpty())
        return { nullptr, QStringLiteral("サウンドフォントがありません (fluid-soundfont-gm)") };
    const QByteArray file = QFile::encodeName(path);
    if (!QFile::exists(path))
        return { nullptr, QStringLiteral("サウンドフォントがありません: ") + path };
    if (!fluid.fluid_is_soundfont(file.constData()))
        return { nullptr, QStringLiteral("サウンドフォントではありません: ") + path };
    std::unique_ptr<Synth> synth(new Synth(fluid));
    if (!synth->m_synth)
        return { nullptr, QStringLiteral("シンセサイザーを作れません") };
    const int soundfont = fluid.fluid_synth_sfload(synth->m_synth, file.constData(), 1);
    if (soundfont == FLUID_FAILED)
        return { nullptr, QStringLiteral("サウンドフォントを読めません: ") + path };
    if (fluid.fluid_synth_program_select(synth->m_synth, 0, soundfont, 0, harmonicaProgram)
        != FLUID_OK)
        return { nullptr, QStringLiteral("サウンドフォントにハーモニカがありません: ") + path };
    return { std::move(synth), QString() };
}

void Synth::noteOn(int key)
{
    m_library->fluid_synth_noteon(m_synth, 0, key, 100);
}

void Synth::noteOff(int key)
{
    m_library->fluid_synth_noteoff(m_synth, 0, key);
}

void Synth::silence()
{
    m_library->fluid_synth_all_sounds_off(m_synth, -1);
}

void Synth::render(float *samples, int frames)
{
    std::vector<float> right(frames);
    m_library->fluid_synth_write_float(m_synth, frames, samples, 0, 1, right.data(), 0, 1);
    for (int i = 0; i < frames; ++i)
        samples[i] = (samples[i] + right[i]) / 2;
}

} // namespace sound
