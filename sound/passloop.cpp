/*
 * Drives a looping passage: each pass, headed by a count-in bar, is shifted to where the previous
 * pass ended and handed to the output, the first with play() and the rest with playNext().
 * Alongside, marks for each count-in, pass start, note, rest and end are kept in time order, and
 * followDue() emits them as the elapsed clock passes them, rearming a single-shot timer for the
 * next. Reaching a count-in after the first queues the pass after it, so the output stays a pass
 * ahead.
 */
#include "sound/passloop.h"

#include "sound/metronome.h"
#include "sound/soundoutput.h"
#include "sound/steadyclock.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace sound {

PassLoop::PassLoop(SoundOutput &output, QObject *parent) : QObject(parent), m_output(output)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &PassLoop::followDue);
}

QList<SoundEvent> PassLoop::countedIn(const Pass &pass)
{
    // The count-in's quarter notes are two eighths each: with eighthMs 250, four beats make a 2000
    // ms bar.
    const double barMs = countInBeats * 2 * eighthMs(pass.tempo);
    QList<SoundEvent> events = metronomeClicks(pass.tempo, 0, countInBeats);
    events.reserve(events.size() + pass.events.size());
    std::transform(pass.events.begin(), pass.events.end(), std::back_inserter(events),
        [barMs](SoundEvent event) {
            event.atMs += barMs;
            return event;
        });
    return events;
}

void PassLoop::start(PassSource source)
{
    stop();
    // Bumped so that a followDue() of the old loop, still running under a slot that called
    // start(), sees the change and returns.
    ++m_generation;
    m_source = std::move(source);
    m_passesQueued = 0;
    m_queuedUntilMs = 0;
    m_lastQueued = false;
    m_marks.clear();
    m_next = 0;
    m_running = true;
    // When the source gives no pass 0, the loop never runs and finished() is not emitted.
    if (!queuePass()) {
        m_running = false;
        m_source = nullptr;
        return;
    }
    m_clock.start();
    m_startNs = steadyNowNs();
    // The next pass is with the output before this one has begun.
    queuePass();
    // Emits the marks due at time 0, pass 0's count-in among them, and arms the timer for the
    // next.
    followDue();
}

std::optional<qint64> PassLoop::passStartNs(int pass) const
{
    for (const Mark &mark : m_marks) {
        if (mark.what == Mark::What::Pass && mark.index == pass)
            return m_startNs + qint64(mark.atMs * 1e6);
    }
    return std::nullopt;
}

void PassLoop::stop()
{
    if (!m_running)
        return;
    // Silenced before end(), so that events already queued do not sound after finished().
    m_output.silence();
    end();
}

void PassLoop::end()
{
    m_timer.stop();
    m_running = false;
    m_marks.clear();
    m_next = 0;
    m_source = nullptr;
    emit finished();
}

bool PassLoop::queuePass()
{
    // Once the source has given no pass, it is not asked again.
    if (m_lastQueued)
        return false;
    const std::optional<Pass> pass = m_source(m_passesQueued);
    if (!pass || pass->events.isEmpty()) {
        m_lastQueued = true;
        return false;
    }
    QList<SoundEvent> events = countedIn(*pass);
    const double fromMs = m_queuedUntilMs;
    const double barMs = countInBeats * 2 * eighthMs(pass->tempo);
    // Marks already told are dropped, so that a loop left running keeps two passes at most.
    m_marks.erase(m_marks.begin(), m_marks.begin() + std::ptrdiff_t(m_next));
    m_next = 0;
    const int number = m_passesQueued++;
    m_marks.push_back({ fromMs, Mark::What::CountIn, number });
    // With fromMs 0 and a 2000 ms bar, the count-in mark is at 0 and the pass mark at 2000.
    m_marks.push_back({ fromMs + barMs, Mark::What::Pass, number });
    for (SoundEvent &event : events) {
        event.atMs += fromMs;
        if (event.kind == SoundEvent::Kind::NoteOn)
            m_marks.push_back({ event.atMs, Mark::What::Note, event.note });
        else if (event.kind == SoundEvent::Kind::RestStart)
            m_marks.push_back({ event.atMs, Mark::What::Rest, event.note });
    }
    // events is not empty here, since the pass had events; its last time is where the next
    // count-in starts.
    m_queuedUntilMs = events.constLast().atMs;
    m_marks.push_back({ m_queuedUntilMs, Mark::What::End, number });
    // The marks were made first, so a silent pass still tells its notes and rests.
    if (pass->silent)
        events.removeIf([](const SoundEvent &event) {
            return event.kind == SoundEvent::Kind::NoteOn
                || event.kind == SoundEvent::Kind::NoteOff;
        });
    // Pass 0 replaces whatever the output was playing; later passes follow it, timed from pass 0's
    // start.
    if (number == 0)
        m_output.play(events);
    else
        m_output.playNext(events);
    return true;
}

void PassLoop::followDue()
{
    const double nowMs = m_clock.nsecsElapsed() / 1e6;
    const int generation = m_generation;
    // Tells every mark whose time has come, in order, so a late timer catches up on several at
    // once.
    while (m_next < m_marks.size() && m_marks[m_next].atMs <= nowMs) {
        const Mark mark = m_marks[m_next++];
        switch (mark.what) {
        case Mark::What::CountIn:
            // A pass ahead, as at the start.
            if (mark.index > 0)
                queuePass();
            emit countInStarted(mark.index);
            break;
        case Mark::What::Pass:
            emit passStarted(mark.index);
            break;
        case Mark::What::Note:
            emit noteStarted(mark.index);
            break;
        case Mark::What::Rest:
            emit restStarted(mark.index);
            break;
        case Mark::What::End:
            break;
        }
        // A slot may have stopped the loop, or started it again.
        if (!m_running || generation != m_generation)
            return;
    }
    // Every mark has been told, the last pass's End among them, so the loop finishes.
    if (m_next == m_marks.size()) {
        end();
        return;
    }
    // Rounded up so the timer does not fire before the mark is due: a mark 12.3 ms ahead waits 13
    // ms.
    m_timer.start(int(std::ceil(m_marks[m_next].atMs - nowMs)));
}

} // namespace sound
