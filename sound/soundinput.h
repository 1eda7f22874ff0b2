// Where the window hears notes from: the microphone (sound/livelistening.h) in the program, a
// script in the tests, so window tests need no audio server.
#pragma once

#include "sound/heardnote.h"

#include <QObject>
#include <QString>

namespace sound {

class SoundInput : public QObject {
    Q_OBJECT
public:
    // Starts listening, at A4 = concertPitch Hz.
    virtual void start(double concertPitch) = 0;
    // Ends the note being played (its noteHeard comes before this returns or right after), then
    // nothing more is heard.
    virtual void stop() = 0;
    // The input frame heard at that std::chrono::steady_clock time, in nanoseconds.
    virtual qint64 frameAt(qint64 steadyNs) const = 0;

signals:
    // The key now sounding, as soon as it is sure; 0 when nothing sounds.
    void sounding(int key);
    void noteHeard(sound::HeardNote note);
    // Listening cannot go on, and has stopped; reason in Japanese.
    void failed(QString reason);
};

} // namespace sound
