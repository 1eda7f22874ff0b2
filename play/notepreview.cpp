/*
 * Sounds one entered note for an eighth at the given tempo and ends the previous preview early if
 * its deadline has not passed yet; the last key and its deadline are kept between calls for that.
 */
#include "play/notepreview.h"

#include "sound/soundoutput.h"
#include "sound/timeline.h"

#include <cmath>

namespace play {

using sound::eighthMs;
using sound::SoundEvent;

NotePreview::NotePreview(SoundOutput &output, QObject *parent) : QObject(parent), m_output(output)
{
}

void NotePreview::play(int key, int tempo)
{
    const double lengthMs = eighthMs(tempo);
    QList<SoundEvent> events;
    // The note still sounding ends where this one starts.
    if (m_sounding >= 0 && !m_soundingUntil.hasExpired())
        events.append({ 0, SoundEvent::Kind::NoteOff, m_sounding, 0 });
    events.append({ 0, SoundEvent::Kind::NoteOn, key, 0 });
    events.append({ lengthMs, SoundEvent::Kind::NoteOff, key, 0 });
    m_output.play(events);
    m_sounding = key;
    // Rounded up so the deadline never passes before the scheduled NoteOff: a length of 187.5 ms
    // becomes 188.
    m_soundingUntil.setRemainingTime(qint64(std::ceil(lengthMs)));
}

} // namespace play
