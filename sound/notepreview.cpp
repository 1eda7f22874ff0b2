/*
 * Sounds an entered note and turns it off after an eighth at the tempo, using a single-shot timer,
 * or sooner when the next note starts.
 */
#include "sound/notepreview.h"

#include "sound/soundoutput.h"
#include "sound/timeline.h"

#include <cmath>

namespace sound {

NotePreview::NotePreview(SoundOutput &output, QObject *parent) : QObject(parent), m_output(output)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &NotePreview::release);
}

void NotePreview::play(int key, int tempo)
{
    // Releasing first stops the timer and ends the previous key, so at most one key sounds.
    release();
    m_output.noteOn(key);
    m_sounding = key;
    // Rounded to whole milliseconds: an eighth of 250.4 ms sets the timer to 250.
    m_timer.start(int(std::lround(eighthMs(tempo))));
}

void NotePreview::release()
{
    m_timer.stop();
    if (m_sounding < 0)
        return;
    m_output.noteOff(m_sounding);
    m_sounding = -1;
}

} // namespace sound
