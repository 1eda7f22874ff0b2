#include "sound/notescheduler.h"

#include "sound/synth.h"

#include <algorithm>
#include <cmath>

namespace sound {

void NoteScheduler::play(const QList<SoundEvent> &events)
{
    // What was to play is freed after the lock is released, out of the renderer's way.
    std::vector<Due> due;
    due.reserve(events.size());
    const std::lock_guard lock(m_mutex);
    for (const SoundEvent &event : events)
        due.push_back({ m_frame + std::llround(event.atMs * Synth::sampleRate / 1000), event.kind,
            event.key });
    m_due.swap(due);
    m_next = 0;
}

void NoteScheduler::silence()
{
    std::vector<Due> dropped;
    const std::lock_guard lock(m_mutex);
    m_due.swap(dropped);
    m_next = 0;
    m_synth.silence();
}

int NoteScheduler::step(int frames)
{
    const std::lock_guard lock(m_mutex);
    for (; m_next < m_due.size() && m_due[m_next].frame <= m_frame; ++m_next) {
        const Due &event = m_due[m_next];
        if (event.kind == SoundEvent::Kind::NoteOn)
            m_synth.noteOn(event.key);
        else
            m_synth.noteOff(event.key);
    }
    if (m_next < m_due.size())
        frames = int(std::min<qint64>(frames, m_due[m_next].frame - m_frame));
    m_frame += frames;
    return frames;
}

} // namespace sound
