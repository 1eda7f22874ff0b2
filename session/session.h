// The session the features share while the program runs: the tempo, the harmonica key, the
// concert pitch and the metronome switch, which playback, listening, the exports and the import
// all use, the loop switch of playback and practice, practice's speed and ways, and the gate every
// edit of the score passes. The window owns one and hands it to them. Nothing is stored: each
// setting starts as the program starts.
//
// Each setting is kept within its range and says each change in one signal; setting a value it
// already has says nothing. What the window's controls hold (the chart in the grid, the key mode
// in its button, the file names in the dialogs) is not kept here.
//
// The gate: whatever is about to change the score's text (a command, a key typed, a paste, an
// input method's commit) calls aboutToEditScore() first, and scoreEditing() ends what must not
// outlive the text it started on (listening, so that a heard note's dashes follow its token;
// playback, whose marks fall on the text that plays). A call made while the gate is already
// being passed (listening writes its last note from there) says nothing again.
#pragma once

#include "notation/concertpitch.h"
#include "notation/tempo.h"

#include <QObject>

namespace session {

class Session : public QObject {
    Q_OBJECT
public:
    explicit Session(QObject *parent = nullptr);

    // Quarter notes a minute, from notation::slowestTempo to notation::fastestTempo.
    int tempo() const { return m_tempo; }
    void setTempo(int tempo);
    // A tempo given in quarter notes a minute, such as a file's: rounded to a whole number and
    // kept within the range; one that is no number changes nothing.
    void takeTempo(double quarterNotesPerMinute);

    // The harmonica key, as semitones from C (notation/harmonicakey.h), kept to the keys' range.
    int semitones() const { return m_semitones; }
    void setSemitones(int semitones);

    // The A above middle C in Hz, from notation::lowestConcertPitch to highestConcertPitch.
    double concertPitch() const { return m_concertPitch; }
    void setConcertPitch(double hz);

    // Whether playback clicks on every beat and listening counts in and follows the beats.
    bool isMetronomeOn() const { return m_metronome; }
    void setMetronome(bool on);

    // Whether 再生 (and practice) go through the passage again and again, a bar of count-in
    // before each pass (sound/passloop.h), until stopped.
    bool isLoopOn() const { return m_loop; }
    void setLoop(bool on);

    // The share of the tempo practice goes at, in percent, from slowestPracticeSpeed to 100: its
    // count-in and metronome follow it, playback and the score do not.
    static constexpr int slowestPracticeSpeed = 40;
    int practiceSpeed() const { return m_practiceSpeed; }
    void setPracticeSpeed(int percent);
    // Whether practice, after a pass with nine notes in ten right, goes 5 % of the tempo faster,
    // up to the whole tempo.
    bool isFasterOn() const { return m_faster; }
    void setFaster(bool on);
    // Whether practice plays each line to the player first and then hears it played back.
    bool isCallAndResponseOn() const { return m_callAndResponse; }
    void setCallAndResponse(bool on);

    // Ends, through scoreEditing(), what an edit of the score must end first.
    void aboutToEditScore();

signals:
    void tempoChanged(int tempo);
    void semitonesChanged(int semitones);
    void concertPitchChanged(double hz);
    void metronomeChanged(bool on);
    void loopChanged(bool on);
    void practiceSpeedChanged(int percent);
    void fasterChanged(bool on);
    void callAndResponseChanged(bool on);
    // The score's text is about to change.
    void scoreEditing();

private:
    int m_tempo = notation::startTempo;
    int m_semitones = 0;
    double m_concertPitch = notation::standardConcertPitch;
    bool m_metronome = false;
    bool m_loop = false;
    int m_practiceSpeed = 100;
    bool m_faster = false;
    bool m_callAndResponse = false;
    bool m_passingGate = false;
};

} // namespace session
