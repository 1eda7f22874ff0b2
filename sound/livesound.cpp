#include "sound/livesound.h"

#include "loader/loadedcode.h"
#include "sound/audiooutput.h"
#include "sound/synth.h"

#include <QTimer>
#include <algorithm>

namespace sound {

// What the loading thread hands over; the GUI thread reads it only after the thread finished.
struct LiveSound::Loading {
    std::unique_ptr<Synth> synth;
    std::unique_ptr<AudioOutput> output;
    QString reason;
};

void LiveSound::load(const std::function<QStringList()> &findSoundfonts,
    const QByteArray &fluidSynth, const QByteArray &pulse, LiveSound *sound, Loading &into)
{
    const QStringList soundfonts = findSoundfonts();
    std::unique_ptr<Synth> synth;
    // With no soundfont at all, the reason says which package brings one, or FluidSynth's.
    QString reason = Synth::load(QString(), fluidSynth).reason;
    for (const QString &path : soundfonts) {
        Synth::Loaded attempt = Synth::load(path, fluidSynth);
        if (attempt.synth) {
            synth = std::move(attempt.synth);
            break;
        }
        // The preferred soundfont's failure is the one worth telling.
        if (path == soundfonts.constFirst())
            reason = attempt.reason;
    }
    if (!synth) {
        into.reason = reason;
        return;
    }
    // The output's news reaches the GUI thread as a queued call, dropped if the sound has gone.
    AudioOutput::Opened opened = AudioOutput::open(*synth, pulse, [sound] {
        QMetaObject::invokeMethod(sound, &LiveSound::checkOutput, Qt::QueuedConnection);
    });
    into.synth = std::move(synth);
    into.output = std::move(opened.output);
    into.reason = opened.reason;
    // The synth is made and the output runs: what their libraries ran only to start need not stay.
    loader::releaseRunTimeCode();
}

LiveSound::LiveSound(std::function<QStringList()> findSoundfonts, QByteArray fluidSynth,
    QByteArray pulse, QObject *parent)
    : m_findSoundfonts(std::move(findSoundfonts)), m_fluidSynth(std::move(fluidSynth)),
      m_pulse(std::move(pulse))
{
    setParent(parent);
    m_watch.setInterval(250);
    connect(&m_watch, &QTimer::timeout, this, &LiveSound::watch);
}

LiveSound::~LiveSound()
{
    // Waits for the loading.
    m_loader.reset();
    // The output's thread renders the synth: it stops first.
    m_output.reset();
}

void LiveSound::start()
{
    m_loading = std::make_unique<Loading>();
    m_loader = std::make_unique<WorkThread>();
    m_loader->post([findSoundfonts = m_findSoundfonts, fluidSynth = m_fluidSynth, pulse = m_pulse,
                       sound = this, loading = m_loading.get()] {
        load(findSoundfonts, fluidSynth, pulse, sound, *loading);
        QMetaObject::invokeMethod(sound, &LiveSound::finishLoading, Qt::QueuedConnection);
    });
}

void LiveSound::finishLoading()
{
    m_synth = std::move(m_loading->synth);
    m_output = std::move(m_loading->output);
    m_reason = m_loading->reason;
    m_loading.reset();
    if (m_synth)
        m_synth->setConcertPitch(m_concertPitch);
    // Its work is done: the thread ends at once.
    m_loader.reset();
    if (m_output && !m_reason.isEmpty())
        m_watch.start();
    emit reasonChanged();
}

void LiveSound::checkOutput()
{
    if (!m_output)
        return;
    const QString reason = m_output->problem();
    if (reason == m_reason)
        return;
    m_reason = reason;
    emit reasonChanged();
}

void LiveSound::play(const QList<SoundEvent> &events)
{
    if (!m_output)
        return;
    // Played even while the output has a problem: a server that is back hears it, and one that
    // went away is looked for again.
    m_output->play(events);
    m_sincePlay.start();
    m_playingUntil.setRemainingTime(events.isEmpty() ? 0 : qint64(events.last().atMs));
    m_watch.start();
    checkOutput();
}

void LiveSound::playNext(const QList<SoundEvent> &events)
{
    if (!m_output || events.isEmpty())
        return;
    m_output->playNext(events);
    if (m_sincePlay.isValid())
        m_playingUntil.setRemainingTime(
            std::max<qint64>(0, qint64(events.last().atMs) - m_sincePlay.elapsed()));
    m_watch.start();
}

void LiveSound::silence()
{
    // A stop always reaches the output, whatever it last said of itself.
    if (m_output)
        m_output->silence();
}

void LiveSound::retry()
{
    if (!m_output)
        return;
    m_output->retry();
    m_watch.start();
}

void LiveSound::setConcertPitch(double hz)
{
    m_concertPitch = hz;
    // The synth takes it on the audio thread, from the next note or frame it renders.
    if (m_synth)
        m_synth->setConcertPitch(hz);
}

void LiveSound::watch()
{
    checkOutput();
    if (m_playingUntil.hasExpired() && m_reason.isEmpty())
        m_watch.stop();
}

QString LiveSound::silenceReason() const
{
    return m_reason;
}

} // namespace sound
