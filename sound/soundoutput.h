// What the window plays notes on: the live synth (sound/livesound.h) in the program, a recorder in
// the tests, so window tests need no audio server.
#pragma once

#include "sound/timeline.h"

#include <QObject>
#include <QString>

namespace sound {

class SoundOutput : public QObject {
    Q_OBJECT
public:
    // Calls before the sound is ready, or without any, do nothing.
    // Plays `events` from now, each at its time by the output's own clock, in place of what was
    // still to play.
    virtual void play(const QList<SoundEvent> &events) = 0;
    // Plays `events` after those of the latest play(), timed from where it started, as if they
    // had been part of it, so that a passage played again and again keeps its beat from one pass
    // to the next; nothing after a silence(). An output that keeps no time plays nothing of them.
    virtual void playNext(const QList<SoundEvent> &events) { Q_UNUSED(events); }
    // Drops what was still to play and silences every sounding note at once.
    virtual void silence() = 0;
    // Why nothing can be heard, in Japanese; empty while the sound works or is still loading.
    virtual QString silenceReason() const = 0;
    // Asks an output that has lost its audio server to look for it again.
    virtual void retry() = 0;
    // Tunes what it plays so that the A above middle C sounds at `hz`
    // (notation/concertpitch.h), now or once the sound is ready. An output that plays no pitch has
    // nothing to tune.
    virtual void setConcertPitch(double hz) { Q_UNUSED(hz); }

signals:
    // The silence reason changed.
    void reasonChanged();
};

} // namespace sound
