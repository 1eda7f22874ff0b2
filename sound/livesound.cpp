#include "sound/livesound.h"

#include "sound/audiooutput.h"
#include "sound/synth.h"

#include <QEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace sound {

// What the loading thread hands over; the GUI thread reads it only after the thread finished.
struct LiveSound::Loading {
    std::unique_ptr<Synth> synth;
    std::unique_ptr<AudioOutput> output;
    QString reason;
};

void LiveSound::load(
    const std::function<QStringList()> &findSoundfonts, const QByteArray &fluidSynth, Loading &into)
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
    AudioOutput::Opened opened = AudioOutput::open(*synth);
    into.synth = std::move(synth);
    into.output = std::move(opened.output);
    into.reason = opened.reason;
}

LiveSound::LiveSound(
    std::function<QStringList()> findSoundfonts, QByteArray fluidSynth, QObject *parent)
    : m_findSoundfonts(std::move(findSoundfonts)), m_fluidSynth(std::move(fluidSynth))
{
    setParent(parent);
    m_watch.setInterval(250);
    connect(&m_watch, &QTimer::timeout, this, &LiveSound::watchPlaying);
}

LiveSound::~LiveSound()
{
    if (m_thread)
        m_thread->wait();
    // The output's thread pulls from the synth: it stops first.
    m_output.reset();
}

void LiveSound::startAfterFirstPaint(QWidget &window)
{
    window.installEventFilter(this);
}

bool LiveSound::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        // Queued, so that the paint and the rest of its frame finish first.
        QTimer::singleShot(0, this, &LiveSound::start);
    }
    return false;
}

void LiveSound::start()
{
    m_loading = std::make_unique<Loading>();
    m_thread = QThread::create(
        [findSoundfonts = m_findSoundfonts, fluidSynth = m_fluidSynth, loading = m_loading.get()] {
            load(findSoundfonts, fluidSynth, *loading);
        });
    m_thread->setParent(this);
    connect(m_thread, &QThread::finished, this, &LiveSound::finishLoading);
    m_thread->start(QThread::LowPriority);
}

void LiveSound::finishLoading()
{
    m_synth = std::move(m_loading->synth);
    m_output = std::move(m_loading->output);
    m_reason = m_loading->reason;
    m_loading.reset();
    m_thread->deleteLater();
    m_thread = nullptr;
    emit reasonChanged();
}

bool LiveSound::checkOutput()
{
    if (!m_output || !m_reason.isEmpty())
        return false;
    if (!m_output->stalled())
        return true;
    // The stalled driver is kept until the end: deleting it would wait for its thread.
    m_reason = QStringLiteral("音声の出力が止まりました (サーバーとの接続が切れました)");
    emit reasonChanged();
    return false;
}

void LiveSound::noteOn(int key)
{
    if (checkOutput())
        m_synth->noteOn(key);
}

void LiveSound::noteOff(int key)
{
    if (checkOutput())
        m_synth->noteOff(key);
}

void LiveSound::play(const QList<SoundEvent> &events)
{
    if (!checkOutput())
        return;
    m_output->play(events);
    m_playingUntil.setRemainingTime(events.isEmpty() ? 0 : qint64(events.last().atMs));
    m_watch.start();
}

void LiveSound::watchPlaying()
{
    if (!checkOutput() || m_playingUntil.hasExpired())
        m_watch.stop();
}

void LiveSound::silence()
{
    m_watch.stop();
    if (checkOutput())
        m_output->silence();
}

QString LiveSound::silenceReason() const
{
    return m_reason;
}

} // namespace sound
