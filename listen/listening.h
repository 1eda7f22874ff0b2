// Listening and writing: while it is on, each note the player plays into the microphone is
// written at the end of the score as the user would enter it (listen/heardwriter.h), the note
// being heard is marked in the chart grid, and nothing heard ever sounds back (the program must
// not hear itself). The session's edit gate turns it off before the score is changed otherwise,
// and writes what was heard first, so that a heard note's dashes always follow its token.
//
// The tempo, harmonica key, concert pitch and metronome are the session's as listening starts,
// and hold until it ends. The steps go to `enter`, which enters them as an entry plan. Turning
// listening off ends the note being played and writes its length, then says once how many notes
// could not be written. An input that fails turns listening off the same way and raises failed().
// Without the metronome the lengths follow the player's tempo; when listening ends,
// tempoFollowed() says which it was, if it was not the tempo listening started with.
#pragma once

#include "hearing/soundinput.h"
#include "listen/heardwriter.h"
#include "listen/scorekeymode.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class Memo;
class StringGrid;
class UserPrompts;
namespace session {
class Session;
}
namespace sound {
class SoundOutput;
}

namespace listen {

// What listening goes by from its start to its end.
struct ListeningSettings {
    int tempo = 100; // quarter notes a minute
    int semitones = 0; // the harmonica key (notation/harmonicakey.h)
    double concertPitch = 440;
    bool metronome = false; // count in a bar, then take the lengths on the metronome's grid
};

class Listening : public QObject {
    Q_OBJECT
public:
    using Enter = std::function<void(const notation::EntryPlan &)>;

    Listening(hearing::SoundInput &input, sound::SoundOutput &output, session::Session &session,
        Memo &memo, StringGrid &grid, UserPrompts &prompts, QString caption, Enter enter,
        QObject *parent = nullptr);
    ~Listening() override;

    bool isOn() const { return m_state == State::On; }
    // Starts listening with the session's settings as they are now.
    void start();
    // Turns listening off as the player asks: the note being played ends, and is written when
    // the input hands it over, which it does on a thread of its own soon after; its length and
    // the count of notes not written follow then. Does nothing while listening is off.
    void stop();
    // Turns listening off and writes what was heard at once, before the score is changed
    // otherwise: a note the input has not handed over yet is not written.
    void stopAtOnce();

signals:
    // Listening went off, by stop() or by itself.
    void stopped();
    // The input cannot be used; listening is off.
    void failed(QString reason);
    // Listening ended having followed the player at `tempo` quarter notes a minute.
    void tempoFollowed(int tempo);

private:
    void noteHeard(const hearing::HeardNote &note);
    void markSounding(int key);
    // As listening goes off: the mark cleared, the metronome silenced.
    void endSounds();
    // Writes the last note's length and says what could not be written.
    void finish();
    // The writer, made at the first note written, on the grid known by then.
    HeardWriter &writer();

    hearing::SoundInput &m_input;
    sound::SoundOutput &m_output;
    session::Session &m_session;
    Memo &m_memo;
    StringGrid &m_grid;
    UserPrompts &m_prompts;
    QString m_caption;
    Enter m_enter;
    ListeningSettings m_settings;
    // Closing: off, but taking the note the input still hands over.
    enum class State { Off, On, Closing };
    State m_state = State::Off;
    QTimer m_closing;
    // While listening: what is written, and the key mode of the score's end.
    std::unique_ptr<HeardWriter> m_writer;
    std::optional<ScoreKeyMode> m_keyMode;
    // With the metronome, the steady-clock time of the beat after the count-in, and the input
    // frame heard then, asked at the first note heard, when the input is surely running: notes
    // that end before it, during the count-in, are not written.
    std::optional<qint64> m_gridStartNs;
    std::optional<qint64> m_gridStartFrame;
};

} // namespace listen
