// 練習: the player plays the passage along with the program's clock while it listens. A bar of the
// metronome counts in at the session's tempo, then the passage goes by at that tempo: its token to
// play now is marked in the score, and its cell in the chart, while the microphone hears the
// player. The program's own harmonica stays silent (the microphone would hear it); the metronome
// clicks on through the passage when it is on.
//
// Each note heard is aligned to the written ones (practice/alignment.h) and the written notes are
// judged as the alignment reaches them (practice/verdict.h): their tokens are coloured at once,
// on the player's first sound of a note by its cell alone, and again when the note has ended and
// its pitch and onset are known. The marks stay until the next practice or the next edit.
//
// It ends at the end of the passage, or when the player turns it off (練習 off, 停止, Escape): the
// result of the notes judged (practice/result.h) goes into the record of this score's passes
// (practice/practicerecord.h) and is raised as resultReady(), for the result dialog. The session's
// edit gate ends it too, the marks cleared and no result shown, before the score changes under
// them. A failing input ends it as well and raises failed().
#pragma once

#include "practice/alignment.h"
#include "practice/marks.h"
#include "practice/practicerecord.h"
#include "practice/result.h"
#include "practice/writtennotes.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class Memo;
class UserPrompts;
namespace session {
class Session;
}
namespace sound {
struct HeardNote;
class SoundInput;
class SoundOutput;
} // namespace sound

namespace practice {

class Practising : public QObject {
    Q_OBJECT
public:
    // Marks the cell of the note to play in the chart; none for no note.
    using ShowCell = std::function<void(const WrittenNote *)>;

    Practising(sound::SoundInput &input, sound::SoundOutput &output, session::Session &session,
        Memo &memo, UserPrompts &prompts, QString caption, ShowCell showCell,
        QObject *parent = nullptr);
    ~Practising() override;

    bool isOn() const { return m_on; }
    // Starts with the session's settings as they are now, over the selection's lines or the
    // whole score. A passage without notes says so and starts nothing.
    void start();
    // Ends as the player asks: the result of the notes judged so far is shown.
    void stop();

    const ScoreMarks &marks() const { return m_marks; }
    // What was judged, in the order written; empty before the first practice.
    const QList<JudgedNote> &judged() const { return m_judged; }
    // Every pass judged since the record last started anew.
    PracticeRecord &record() { return m_record; }

signals:
    // The practice ended, by itself or as asked.
    void stopped();
    // The practice ended by itself or as asked, with this result; a pass with notes judged is in
    // the record by then.
    void resultReady(const practice::Result &result);
    // The input cannot be used; the practice has ended.
    void failed(QString reason);

private:
    enum class Ending { Asked, PassageDone, Edit, Failed };
    void end(Ending ending);
    void noteHeard(const sound::HeardNote &note);
    void sounding(int key);
    // Follows the clock: the note to play now, the notes gone by, the passage's end.
    void follow();
    // Judges the written notes the alignment has reached, knowing every note played before
    // `knownUntilMs`.
    void judge(double knownUntilMs);
    // Milliseconds from the passage's first beat, now.
    double nowMs() const;

    sound::SoundInput &m_input;
    sound::SoundOutput &m_output;
    session::Session &m_session;
    Memo &m_memo;
    UserPrompts &m_prompts;
    QString m_caption;
    ShowCell m_showCell;
    ScoreMarks m_marks;
    PracticeRecord m_record;
    QTimer m_clock;

    bool m_on = false;
    int m_tempo = 100;
    int m_semitones = 0;
    QList<WrittenNote> m_written;
    std::unique_ptr<OnlineAlignment> m_alignment;
    QList<JudgedNote> m_judged;
    // The verdicts the alignment may still change start here.
    int m_settled = 0;
    qint64 m_startNs = 0; // the passage's first beat on the steady clock
    std::optional<qint64> m_startFrame; // the input's frame then, asked at the first note heard
    std::optional<double> m_soundingSinceMs; // while a note sounds, when it was first heard
    int m_current = -1; // the written note to play now
};

} // namespace practice
