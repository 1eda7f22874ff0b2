// What the window listens to: the microphone through aubio (hearing/livelistening.h) in the
// program, a scripted input in the tests, so window tests need no audio server.
#pragma once

#include "hearing/heardnote.h"

#include <QObject>
#include <QString>

namespace hearing {

class SoundInput : public QObject {
    Q_OBJECT
public:
    // Starts listening, with A4 at `concertPitch` Hz. Every signal arrives on the GUI thread,
    // which never waits for the input.
    virtual void start(double concertPitch) = 0;
    // Stops listening. The note being played ends there: its noteHeard comes before this returns
    // or soon after, and then nothing more until the next start.
    virtual void stop() = 0;
    // The frame of the input heard at `steadyNs` on std::chrono::steady_clock, counted as
    // HeardNote's frames are; 0 before any is heard.
    virtual qint64 frameAt(qint64 steadyNs) const = 0;
    // Says at once, on the GUI thread, what the input has heard and not said yet, in the order
    // heard, as the window is about to change the score; nothing else runs meanwhile. An input
    // that says everything as it hears it has nothing to do.
    virtual void handOverHeard() { }

signals:
    // The key sounding now, as soon as it is sure; 0 when nothing sounds.
    void sounding(int key);
    // A note that has ended.
    void noteHeard(hearing::HeardNote note);
    // The pitch heard now, as a fractional MIDI key at the concert pitch (A4 = 69.0 sounds at the
    // concert pitch), several dozen times a second while listening; 0 for silence, or a sound
    // of no clear pitch.
    void pitchHeard(double key);
    // Listening cannot go on, and why, in Japanese; the input has stopped.
    void failed(QString reason);
};

} // namespace hearing
