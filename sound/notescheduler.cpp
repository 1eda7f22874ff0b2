#include "sound/notescheduler.h"

#include "sound/synth.h"

#include <algorithm>
#include <cmath>

namespace sound {

void NoteScheduler::play(const QList<SoundEvent> &events)
{
    Queued score { false, {} };
    score.due.reserve(events.size());
    for (const SoundEvent &event : events)
        score.due.push_back(
            { std::llround(event.atMs * Synth::sampleRate / 1000), event.kind, event.key });
    const std::lock_guard lock(m_queueMutex);
    m_queued.push_back(std::move(score));
}

void NoteScheduler::silence()
{
    const std::lock_guard lock(m_queueMutex);
    m_queued.push_back({ true, {} });
}

bool NoteScheduler::takeQueued()
{
    std::vector<Queued> taken;
    {
        const std::lock_guard lock(m_queueMutex);
        taken.swap(m_queued);
    }
    for (Queued &queued : taken) {
        if (queued.silence)
            m_synth.silence();
        for (Due &event : queued.due)
            event.frame += m_frame;
        m_due.swap(queued.due);
        m_next = 0;
    }
    return !taken.empty();
}

int NoteScheduler::step(int frames)
{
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
    m_frame += frames;
    return frames;
}

} // namespace sound
