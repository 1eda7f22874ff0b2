/*
 * Hands the whole event list to the output at once and then follows the same list on the GUI side,
 * using a single-shot precise timer measured against an elapsed clock that is started right after.
 * Each wake-up emits a signal for every note or rest that is now due and then rearms the timer for
 * the next event. A non-empty list means playing, so clearing it ends playback both on stop and at
 * the natural end.
 */
#include "play/playback.h"

#include "sound/soundoutput.h"

#include <cmath>

namespace play {

Playback::Playback(SoundOutput &output, QObject *parent) : QObject(parent), m_output(output)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Playback::followDue);
}

void Playback::start(QList<SoundEvent> events)
{
    stop();
    if (events.isEmpty())
        return;
    m_events = std::move(events);
    m_next = 0;
    m_output.play(m_events);
    m_clock.start();
    followDue();
}

void Playback::stop()
{
    if (!isPlaying())
        return;
    m_timer.stop();
    m_events.clear();
    m_output.silence();
    emit finished();
}

void Playback::followDue()
{
    const double nowMs = m_clock.nsecsElapsed() / 1e6;
    while (m_next < m_events.size() && m_events[m_next].atMs <= nowMs) {
        const SoundEvent &event = m_events[m_next++];
        if (event.kind == SoundEvent::Kind::NoteOn)
            emit noteStarted(event.note);
        else if (event.kind == SoundEvent::Kind::RestStart)
            emit restStarted(event.note);
        else
            continue;
        // A slot of noteStarted or restStarted may have stopped playback.
        if (!isPlaying())
            return;
    }
    if (m_next == m_events.size()) {
        m_events.clear();
        emit finished();
        return;
    }
    // Rounded up so the timer never fires before the next event is due; an early wake would find
    // nothing due and only rearm.
    m_timer.start(int(std::ceil(m_events[m_next].atMs - nowMs)));
}

} // namespace play
