// A sound input that hears what the test says was played, so window tests listen without a
// microphone or an audio server.
#pragma once

#include "hearing/soundinput.h"
#include "sound/steadyclock.h"

#include <QStringList>
#include <optional>
#include <utility>

class ScriptedInput : public hearing::SoundInput {
    Q_OBJECT
public:
    // "start <concert pitch>" and "stop", one per call.
    QStringList log;
    bool listening = false;
    // The note still sounding when stop() comes: it is heard as the input stops.
    std::optional<hearing::HeardNote> held;

    void start(double concertPitch) override
    {
        log << u"start " + QString::number(concertPitch);
        listening = true;
        m_startNs = sound::steadyNowNs();
    }
    void stop() override
    {
        log << QStringLiteral("stop");
        if (listening && held)
            emit noteHeard(*std::exchange(held, std::nullopt));
        listening = false;
    }
    // Frame 0 is heard as start() is called, and one more every 1/44100 s of the steady clock.
    qint64 frameAt(qint64 steadyNs) const override
    {
        return (steadyNs - m_startNs) * 441 / 10'000'000;
    }

    // A note played from startMs to endMs of the input, `cents` off its key.
    void hear(int key, int startMs, int endMs, double cents = 0)
    {
        emit sounding(key);
        emit noteHeard({ key, qint64(startMs) * 441 / 10, qint64(endMs) * 441 / 10, cents });
        emit sounding(0);
    }
    void sound(int key) { emit sounding(key); }
    void pitch(double key) { emit pitchHeard(key); }
    void fail(const QString &reason)
    {
        listening = false;
        emit failed(reason);
    }

private:
    qint64 m_startNs = 0;
};
