// The bend meter: a small tool window beside the main one that shows, while the microphone is
// heard (聴いて書く, practice), the nearest cell of the harmonica in the session's key to the pitch
// heard, the cents off it on a scale of a quarter tone each way, and for a bend a bar from the
// hole's unbent note to its deepest bend, with the bent note aimed at marked and the pitch's
// place on it (practice/meterreading.h). It follows every pitch the input hands over, several
// dozen a second, and clears once the sound has stopped for a moment.
#pragma once

#include "practice/meterreading.h"

#include <QTimer>
#include <QWidget>

class QLabel;
namespace session {
class Session;
}
namespace hearing {
class SoundInput;
}

namespace practice {

class BendMeter : public QWidget {
    Q_OBJECT
public:
    BendMeter(
        hearing::SoundInput &input, const session::Session &session, QWidget *parent = nullptr);

    const MeterReading &reading() const { return m_reading; }

    // Shows `key`, a fractional MIDI key at the concert pitch; 0 for none.
    void showPitch(double key);

private:
    class Scale;
    void showReading(const MeterReading &reading);

    const session::Session &m_session;
    MeterReading m_reading;
    QLabel *m_cell = nullptr;
    QLabel *m_cents = nullptr;
    QLabel *m_bend = nullptr;
    Scale *m_scale = nullptr;
    // Clears the meter once no pitch has come for a while: a breath between notes, or the end of
    // listening.
    QTimer m_quiet;
};

} // namespace practice
