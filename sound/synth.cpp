#include "sound/synth.h"

#include "notation/midiprogram.h"
#include "sound/fluidsynthlibrary.h"
#include "sound/memorysoundfont.h"
#include "sound/presetextract.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cmath>
#include <dlfcn.h>
#include <malloc.h>
#include <vector>

namespace sound {

namespace {

// FluidSynth reads a soundfont's samples with OpenMP, in a pool of threads that stay for the rest
// of the program, spinning a while after each load. The harmonica's few samples are read as fast
// on the loading thread alone, so its parallel regions are given one thread. The OpenMP runtime is
// asked for only when it is loaded already (FluidSynth links it).
void loadSamplesOnThisThread()
{
    using SetThreads = void (*)(int);
    if (const auto set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads")))
        set(1);
}

// The harmonica plays one note at a time, each with two voices (left and right samples) and a
// release of about 0.17 s: 16 voices let eight releases ring together, notes 20 ms apart.
// FluidSynth's default of 256 voices holds megabytes for a whole orchestra.
constexpr int polyphony = 16;

// The harmonica of the soundfont at `path` as a soundfont of its own. The file is mapped rather
// than read: only the pages of its preset tables and of the harmonica's samples are touched.
ExtractedPreset extractHarmonica(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return { QByteArray(), ExtractedPreset::Failure::Unsupported };
    uchar *bytes = file.map(0, file.size());
    if (!bytes)
        return { QByteArray(), ExtractedPreset::Failure::Unsupported };
    ExtractedPreset extracted
        = extractPreset(QByteArrayView(bytes, file.size()), 0, notation::harmonicaProgram);
    file.unmap(bytes);
    return extracted;
}

// Gives the pages of freed memory back to the system, which the loading thread's heap keeps
// otherwise. Done before the synth is made too: FluidSynth's buffers then take fresh pages rather
// than the extraction's freed ones, which left 0.3 MiB more in memory.
void releaseFreedMemory()
{
    malloc_trim(0);
}

} // namespace

Synth::Synth(const FluidSynthLibrary &library, bool dynamicSampleLoading)
    : m_library(&library), m_settings(library.new_fluid_settings())
{
    m_library->fluid_settings_setnum(m_settings, "synth.sample-rate", sampleRate);
    m_library->fluid_settings_setint(m_settings, "synth.polyphony", polyphony);
    m_library->fluid_settings_setint(
        m_settings, "synth.dynamic-sample-loading", dynamicSampleLoading);
    m_library->fluid_settings_setint(m_settings, "synth.reverb.active", 0);
    m_library->fluid_settings_setint(m_settings, "synth.chorus.active", 0);
    // One thread at a time plays and renders a synth (the audio output's, or an offline render's
    // caller), so FluidSynth's own lock around every call would only cost.
    m_library->fluid_settings_setint(m_settings, "synth.threadsafe-api", 0);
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
    return load(path, fluidSynth, true);
}

Synth::Loaded Synth::loadWhole(const QString &path, const QByteArray &fluidSynth)
{
    return load(path, fluidSynth, false);
}

Synth::Loaded Synth::load(const QString &path, const QByteArray &fluidSynth, bool harmonicaAlone)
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
    const QString unreadable = QStringLiteral("サウンドフォントを読めません: ") + path;
    const QString noHarmonica = QStringLiteral("サウンドフォントにハーモニカがありません: ") + path;

    QByteArray harmonica;
    if (harmonicaAlone) {
        ExtractedPreset extracted = extractHarmonica(path);
        if (extracted.failure == ExtractedPreset::Failure::Damaged)
            return { nullptr, unreadable };
        if (extracted.failure == ExtractedPreset::Failure::NoSuchPreset)
            return { nullptr, noHarmonica };
        harmonica = std::move(extracted.soundfont);
    }
    releaseFreedMemory();
    // The harmonica alone is read whole at once, and its bytes freed after; FluidSynth reads only
    // the harmonica's samples of a whole soundfont, when it is selected.
    std::unique_ptr<Synth> synth(new Synth(fluid, harmonica.isEmpty()));
    if (!synth->m_synth)
        return { nullptr, QStringLiteral("シンセサイザーを作れません") };
    // Presets are not selected on load: that would read a piano and a drum kit for channels
    // never played.
    loadSamplesOnThisThread();
    int soundfont = FLUID_FAILED;
    if (harmonica.isEmpty()) {
        soundfont = fluid.fluid_synth_sfload(synth->m_synth, file.constData(), 0);
    } else {
        if (!addMemorySoundfontLoader(fluid, synth->m_settings, synth->m_synth))
            return { nullptr, QStringLiteral("シンセサイザーを作れません") };
        const QByteArrayView bytes(harmonica);
        soundfont
            = fluid.fluid_synth_sfload(synth->m_synth, memorySoundfontName(bytes).constData(), 0);
    }
    if (soundfont == FLUID_FAILED)
        return { nullptr, unreadable };
    if (fluid.fluid_synth_program_select(
            synth->m_synth, 0, soundfont, 0, notation::harmonicaProgram)
        != FLUID_OK)
        return { nullptr, noHarmonica };
    harmonica = QByteArray();
    releaseFreedMemory();
    return { std::move(synth), QString() };
}

void Synth::noteOn(int key)
{
    applyConcertPitch();
    m_library->fluid_synth_noteon(m_synth, 0, key, 100);
}

void Synth::noteOff(int key)
{
    m_library->fluid_synth_noteoff(m_synth, 0, key);
}

void Synth::click()
{
    m_click.start();
}

void Synth::silence()
{
    m_library->fluid_synth_all_sounds_off(m_synth, -1);
    m_click.stop();
}

void Synth::setConcertPitch(double hz)
{
    if (std::isfinite(hz) && hz > 0)
        m_concertPitch = hz;
}

void Synth::applyConcertPitch()
{
    const double hz = m_concertPitch;
    if (hz == m_tunedPitch)
        return;
    // Every key of the octave the same number of cents from equal temperament at 440 Hz, in
    // tuning 0 of bank 0, applied to the harmonica's channel and to the notes sounding on it.
    std::array<double, 12> cents {};
    cents.fill(1200 * std::log2(hz / notation::standardConcertPitch));
    m_library->fluid_synth_activate_octave_tuning(m_synth, 0, 0, "concert pitch", cents.data(), 1);
    m_library->fluid_synth_activate_tuning(m_synth, 0, 0, 0, 1);
    m_tunedPitch = hz;
}

void Synth::render(float *samples, int frames)
{
    // In pieces through a buffer on the stack: the audio thread renders here, and must not wait
    // for the heap.
    applyConcertPitch();
    constexpr int pieceFrames = 1024;
    float right[pieceFrames];
    for (int done = 0; done < frames; done += pieceFrames) {
        const int piece = std::min(pieceFrames, frames - done);
        float *left = samples + done;
        m_library->fluid_synth_write_float(m_synth, piece, left, 0, 1, right, 0, 1);
        for (int i = 0; i < piece; ++i)
            left[i] = (left[i] + right[i]) / 2;
        m_click.mixInto(left, piece);
    }
}

} // namespace sound
