// A passage played again and again: before each pass a bar of count-in clicks on the metronome's
// voice, then the pass, until stopped. The output is handed each pass a pass ahead, timed from the
// first pass's start (SoundOutput::playNext), so that the passes keep their beat from one to the
// next to the frame, however late the GUI thread comes to queue them. The loop follows what plays
// on the GUI's clock, as play/playback.h does, and tells when each count-in, pass, note and rest
// begins, so that a window can mark them and a judge can take each pass apart.
//
// The source gives each pass as it is queued, a pass ahead: the passage and the tempo as they
// stand then, so that a tempo changed during a pass is heard from a later count-in on. A source
// with no more passes lets the loop end after the last one it gave.
#pragma once

#include "sound/timeline.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

namespace sound {

class SoundOutput;

class PassLoop : public QObject {
    Q_OBJECT
public:
    // The clicks of the count-in: a bar of four quarter notes.
    static constexpr int countInBeats = 4;

    struct Pass {
        // The pass's timeline from its own time 0 (sound/timeline.h), metronome clicks and all;
        // its notes and rests numbered as in the list it was made from.
        QList<SoundEvent> events;
        int tempo = notation::startTempo;
        // The notes are followed and told but not sounded, as when the player plays them into
        // the microphone: only the clicks are heard.
        bool silent = false;
    };
    // Pass `pass` (from 0), or nothing when the loop is to end after the passes given so far.
    using PassSource = std::function<std::optional<Pass>(int pass)>;

    explicit PassLoop(SoundOutput &output, QObject *parent = nullptr);

    // Starts the loop from the count-in of the source's pass 0, after stopping what was looping;
    // nothing plays when the source gives no pass 0 or an empty one.
    void start(PassSource source);
    // Silences the output at once and ends the loop; nothing when it is not running.
    void stop();
    bool isRunning() const { return m_running; }
    // When pass `pass` begins, its time 0, on the steady clock (sound/steadyclock.h); known from
    // the moment it is queued until it has begun.
    std::optional<qint64> passStartNs(int pass) const;

    // A pass after its count-in, as one timeline from time 0: the count-in's clicks a quarter
    // note apart at the pass's tempo, numbered 0 to 3, and the pass's events a bar later.
    static QList<SoundEvent> countedIn(const Pass &pass);

signals:
    // The first click of pass `pass`'s count-in is sounding.
    void countInStarted(int pass);
    // Pass `pass` has begun: its time 0, a bar after its count-in began.
    void passStarted(int pass);
    // Note `note` of the current pass has just started.
    void noteStarted(int note);
    // Rest `rest` of the current pass has just started.
    void restStarted(int rest);
    // The loop was stopped, or its last pass has ended.
    void finished();

private:
    // What the loop tells, at its time from the first count-in.
    struct Mark {
        enum class What { CountIn, Pass, Note, Rest, End };
        double atMs;
        What what;
        int index;
    };
    // Asks the source for the next pass and queues it after those queued; false when it gave none.
    bool queuePass();
    void followDue();
    void end();

    SoundOutput &m_output;
    PassSource m_source;
    bool m_running = false;
    // Counts the starts, so that a loop started again from one of its own slots is followed by
    // the new start alone.
    int m_generation = 0;
    bool m_lastQueued = false; // the source has no more passes
    int m_passesQueued = 0;
    double m_queuedUntilMs = 0; // where the next pass's count-in begins
    std::vector<Mark> m_marks; // those not yet told, in time order
    std::size_t m_next = 0;
    QElapsedTimer m_clock;
    qint64 m_startNs = 0; // the steady clock as m_clock started
    QTimer m_timer;
};

} // namespace sound
