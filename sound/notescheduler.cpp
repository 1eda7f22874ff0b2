/*
 * Turns timeline events into synth calls at exact frames. play, playNext and silence only queue
 * their work under m_queueMutex. takeQueued applies that queue to the due list, then step fires
 * each event whose frame has come and returns how many frames may be rendered before the next one.
 * m_frame counts the frames step has let pass.
 */
#include "sound/notescheduler.h"

#include "sound/synth.h"

#include <algorithm>
#include <cmath>

namespace sound {

std::vector<NoteScheduler::Due> NoteScheduler::framesOf(const QList<SoundEvent> &events)
{
    std::vector<Due> due;
    due.reserve(events.size());
    for (const SoundEvent &event : events)
        due.push_back(
            { std::llround(event.atMs * Synth::sampleRate / 1000), event.kind, event.key });
    return due;
}

void NoteScheduler::play(const QList<SoundEvent> &events)
{
    Queued score { Queue::Play, framesOf(events) };
    const std::lock_guard lock(m_queueMutex);
    m_queued.push_back(std::move(score));
}

void NoteScheduler::playNext(const QList<SoundEvent> &events)
{
    Queued next { Queue::Next, framesOf(events) };
    const std::lock_guard lock(m_queueMutex);
    m_queued.push_back(std::move(next));
}

void NoteScheduler::silence()
{
    const std::lock_guard lock(m_queueMutex);
    m_queued.push_back({ Queue::Silence, {} });
}

bool NoteScheduler::takeQueued()
{
    std::vector<Queued> taken;
    {
        const std::lock_guard lock(m_queueMutex);
        taken.swap(m_queued);
    }
    bool changed = false;
    for (Queued &queued : taken) {
        if (queued.what == Queue::Next) {
            // Follow-on events are dropped unless a play() is being followed, so after silence()
            // or before any play they are lost.
            if (!m_following)
                continue;
            // What has been applied goes, so that a loop that runs for hours keeps only a pass or
            // two; each event stays at its frame from the score's start.
            m_due.erase(m_due.begin(), m_due.begin() + qsizetype(m_next));
            m_next = 0;
            for (Due &event : queued.due) {
                // Offset from the score's start frame, not from now, since the times playNext gets
                // count from the start of the play.
                event.frame += m_startFrame;
                m_due.push_back(event);
            }
            continue;
        }
        changed = true;
        if (queued.what == Queue::Silence)
            m_synth.silence();
        // Play and Silence both replace everything due, their times counted from the current
        // frame. Play alone is followed.
        m_startFrame = m_frame;
        m_following = queued.what == Queue::Play;
        for (Due &event : queued.due)
            event.frame += m_frame;
        m_due.swap(queued.due);
        m_next = 0;
    }
    return changed;
}

int NoteScheduler::step(int frames)
{
    // Every event at or before the current frame fires before any frames are rendered, so all
    // events at the same frame sound together.
    for (; m_next < m_due.size() && m_due[m_next].frame <= m_frame; ++m_next) {
        const Due &event = m_due[m_next];
        if (event.kind == SoundEvent::Kind::NoteOn)
            m_synth.noteOn(event.key);
        else if (event.kind == SoundEvent::Kind::NoteOff)
            m_synth.noteOff(event.key);
        else if (event.kind == SoundEvent::Kind::Click)
            m_synth.click();
    }
    if (m_next < m_due.size())
        frames = int(std::min<qint64>(frames, m_due[m_next].frame - m_frame));
    // The caller must render exactly the frames returned, since the clock advances by that many.
    m_frame += frames;
    return frames;
}

} // namespace sound
