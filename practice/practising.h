// 練習: the player plays the passage along with the program's clock while it listens. The passage
// goes by in passes of a pass loop (sound/passloop.h), each counted in by a bar of the metronome:
// the token to play now is marked in the score, and its cell in the chart, while the microphone
// hears the player. The program's own harmonica stays silent (the microphone would hear it); the
// metronome clicks on through each pass when it is on. The passes go at the session's practice
// speed, a share of its tempo; the score and the tempo itself stay as they are.
//
// Each pass is judged apart, on its own clock: each note heard is aligned to the written ones
// (practice/alignment.h) and the written notes are judged as the alignment reaches them
// (practice/verdict.h). Their tokens are coloured at once, on the player's first sound of a note
// by its cell alone, and again when the note has ended and its pitch and onset are known. A pass
// is closed half-way through the next one's count-in, so that a last note played late still
// counts; the marks then show it until the next pass's notes are judged. Each pass closed leaves
// a row in the record (practice/passrow.h).
//
// Without the session's loop there is one pass; with it, pass after pass. With だんだん速く a pass
// with nine notes in ten right makes the next one 5 % of the tempo faster, up to the whole tempo.
// With まねして吹く each line is first played by the program's own harmonica, and then heard
// played back (practice/passplan.h); nothing heard while the program plays is judged.
//
// Each pass judged goes into the record of this score's passes (practice/practicerecord.h) as it
// is closed. It ends at the end of the last pass, or when the player turns it off (練習 off, 停止,
// Escape): the result of its last pass judged (practice/result.h) is raised then as
// resultReady(), for the result dialog. The session's edit gate ends it too, the marks cleared
// and no result shown, before the score changes under them. A failing input ends it as well and
// raises failed(), and an output that stops being heard (its server lost) raises problem(); the
// marks judged stay, and no result is shown then.
#pragma once

#include "practice/alignment.h"
#include "practice/marks.h"
#include "practice/passplan.h"
#include "practice/practicerecord.h"
#include "practice/result.h"
#include "practice/writtennotes.h"
#include "sound/passloop.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class Memo;
class UserPrompts;
namespace session {
class Session;
}
namespace hearing {
struct HeardNote;
class SoundInput;
} // namespace hearing
namespace sound {
class SoundOutput;
}

namespace practice {

class Practising : public QObject {
    Q_OBJECT
public:
    // Marks the cell of the note to play in the chart; none for no note.
    using ShowCell = std::function<void(const WrittenNote *)>;

    Practising(hearing::SoundInput &input, sound::SoundOutput &output, session::Session &session,
        Memo &memo, UserPrompts &prompts, QString caption, ShowCell showCell,
        QObject *parent = nullptr);
    ~Practising() override;

    bool isOn() const { return m_on; }
    // Starts with the session's settings as they are now, over the selection's lines or the
    // whole score. A passage blank or without notes, or an output that cannot be heard, says so and
    // starts nothing.
    void start();
    // Ends as the player asks: the result of the last pass judged is shown.
    void stop();

    const ScoreMarks &marks() const { return m_marks; }
    // What the last pass judged, in the order written; empty before the first practice.
    const QList<JudgedNote> &judged() const { return m_judged; }
    // Every pass judged since the record last started anew.
    PracticeRecord &record() { return m_record; }

signals:
    // The practice ended, by itself or as asked.
    void stopped();
    // The practice ended by itself or as asked, with the result of its last pass judged; each pass
    // with notes judged is in the record by then.
    void resultReady(const practice::Result &result);
    // The input cannot be used; the practice has ended.
    void failed(QString reason);
    // Why practice cannot start, or cannot go on, in a sentence for the 再生 menu's first item.
    void problem(QString reason);

private:
    enum class Ending { Asked, PassageDone, Edit, Failed };
    // A pass as it goes by and is judged.
    struct Pass {
        int number = 0; // from 0, in the order the passes come
        PlannedPass plan;
        bool last = false; // no pass is to follow it
        int speed = 100; // percent of the session's tempo
        int tempo = 100;
        QList<WrittenNote> written;
        std::unique_ptr<OnlineAlignment> alignment; // none for a call
        QList<JudgedNote> judged;
        int settled = 0; // the verdicts the alignment may still change start here
        qint64 startNs = 0; // its first beat on the steady clock
        std::optional<qint64> startFrame; // the input's frame then, asked at the first note heard
        int current = -1; // the written note to play now
    };
    // What was planned for each pass number before it was queued: its plan, speed and tempo.
    struct Queued {
        PlannedPass plan;
        int speed = 100;
        int tempo = 100;
    };

    void end(Ending ending);
    // Starts the pass loop from a count-in for pass `number`, planned as `plan`.
    void startPasses(int number, const PlannedPass &plan);
    // The loop's source: what pass `number` of the practice plays, planned and kept.
    std::optional<sound::PassLoop::Pass> queue(int number);
    void countIn(int number);
    // Judges `pass`, knowing every note played before `knownUntilMs` of it, keeps its row, and lets
    // its verdict change what follows it. Only a pass closed as the next one counts in may change
    // what follows (`decide`).
    void close(std::unique_ptr<Pass> pass, double knownUntilMs, bool decide);
    void noteHeard(const hearing::HeardNote &note);
    void sounding(int key);
    // Follows the clock: the note to play now, the notes gone by, the pass's end.
    void follow();
    // Judges the written notes the alignment of `pass` has reached, knowing every note played
    // before `knownUntilMs` of it.
    void judge(Pass &pass, double knownUntilMs);
    // Milliseconds from the first beat of `pass`, now.
    static double nowMs(const Pass &pass);
    // The notes of the passage, or of its line `line`.
    notation::ScoreReading readingOf(int line) const;
    int tempoAt(int speed) const;

    hearing::SoundInput &m_input;
    sound::SoundOutput &m_output;
    session::Session &m_session;
    Memo &m_memo;
    UserPrompts &m_prompts;
    QString m_caption;
    ShowCell m_showCell;
    ScoreMarks m_marks;
    PracticeRecord m_record;
    QTimer m_clock;
    sound::PassLoop m_loop;

    bool m_on = false;
    int m_semitones = 0;
    int m_speed = 100; // of the passes still to be queued
    notation::ScoreReading m_passage;
    QList<int> m_lines; // the score's line numbers of the passage's lines with notes
    std::unique_ptr<PassPlan> m_plan;
    int m_firstOfLoop = 0; // the practice's number of the loop's pass 0
    std::map<int, Queued> m_queued;
    std::unique_ptr<Pass> m_pass; // the pass counting in or going by
    std::unique_ptr<Pass> m_closing; // the one before, until it is closed
    QList<JudgedNote> m_judged;
    std::optional<Result> m_lastResult; // of the last pass judged in this practice
    std::optional<qint64> m_soundingSinceNs; // while a note sounds, when it was first heard
};

} // namespace practice
