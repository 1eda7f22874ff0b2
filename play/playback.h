// Live playback of a timeline on a sound output: the output plays the events by its own clock,
// and this follows them on the GUI's, telling when each note or rest starts so that the window
// can mark it, timed against the start of playback so that delays never add up over a long score.
#pragma once

#include "sound/timeline.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace sound {

class SoundOutput;

} // namespace sound

namespace play {

// The engine's types that playback is written in.
using sound::SoundEvent;
using sound::SoundOutput;

class Playback : public QObject {
    Q_OBJECT
public:
    explicit Playback(SoundOutput &output, QObject *parent = nullptr);

    // Plays `events` from now, after stopping what was playing.
    void start(QList<SoundEvent> events);
    // Silences every note at once; nothing when not playing.
    void stop();
    bool isPlaying() const { return !m_events.isEmpty(); }

signals:
    // Note `note` of the timeline's notes has just started.
    void noteStarted(int note);
    // Rest `rest` of the timeline's rests has just started.
    void restStarted(int rest);
    // Playback has reached its end or was stopped.
    void finished();

private:
    void followDue();

    SoundOutput &m_output;
    QList<SoundEvent> m_events;
    qsizetype m_next = 0;
    QElapsedTimer m_clock;
    QTimer m_timer;
};

} // namespace play
