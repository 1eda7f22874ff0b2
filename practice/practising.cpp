#include "practice/practising.h"

#include "controls/memo.h"
#include "controls/userprompts.h"
#include "hearing/soundinput.h"
#include "practice/passage.h"
#include "session/session.h"
#include "sound/metronome.h"
#include "sound/samplerate.h"
#include "sound/soundoutput.h"
#include "sound/steadyclock.h"

#include <algorithm>
#include <limits>

namespace practice {

namespace {

constexpr int countInBeats = 4;
// How often the clock is followed: the token to play moves on within this.
constexpr int followMs = 10;
// How long after the first sound of a note the hearing is sure of it: the notes heard before
// then have all been told.
constexpr double soundingDelayMs = 100;
// After the passage's last note, how long the practice waits for a note still sounding.
constexpr double lastNoteWaitMs = 3000;

const QString noNotes = QStringLiteral("練習する音符がありません。");
const QString judging = QStringLiteral("判定中…");

} // namespace

Practising::Practising(sound::SoundInput &input, sound::SoundOutput &output,
    session::Session &session, Memo &memo, UserPrompts &prompts, QString caption, ShowCell showCell,
    QObject *parent)
    : QObject(parent), m_input(input), m_output(output), m_session(session), m_memo(memo),
      m_prompts(prompts), m_caption(std::move(caption)), m_showCell(std::move(showCell)),
      m_marks(memo)
{
    connect(&m_session, &session::Session::scoreEditing, this, [this] {
        m_marks.clear();
        m_judged.clear();
        if (m_on)
            end(Ending::Edit);
    });
    connect(&m_input, &sound::SoundInput::noteHeard, this, &Practising::noteHeard);
    connect(&m_input, &sound::SoundInput::sounding, this, &Practising::sounding);
    connect(&m_input, &sound::SoundInput::failed, this, [this](const QString &reason) {
        if (!m_on)
            return;
        end(Ending::Failed);
        emit failed(reason);
    });
    m_clock.setInterval(followMs);
    connect(&m_clock, &QTimer::timeout, this, &Practising::follow);
}

Practising::~Practising()
{
    if (m_on)
        m_input.stop();
    m_on = false;
}

double Practising::nowMs() const
{
    return double(sound::steadyNowNs() - m_startNs) / 1e6;
}

void Practising::start()
{
    if (m_on)
        return;
    m_marks.clear();
    m_judged.clear();
    m_tempo = m_session.tempo();
    m_semitones = m_session.semitones();
    m_written = writtenNotes(passage(m_memo), m_tempo, m_semitones);
    if (m_written.isEmpty()) {
        m_prompts.inform(m_caption, noNotes);
        emit stopped();
        return;
    }
    QList<Expected> expected;
    for (const WrittenNote &note : m_written)
        expected.append({ note.key, note.onsetMs });
    m_alignment = std::make_unique<OnlineAlignment>(expected, 2 * eighthMs(m_tempo));
    m_settled = 0;
    m_current = -1;
    m_startFrame.reset();
    m_soundingSinceMs.reset();
    m_on = true;

    // A bar counts in; with the metronome on, it clicks on to the passage's end.
    const double beatMs = 2 * eighthMs(m_tempo);
    const WrittenNote &last = m_written.back();
    const int beats = countInBeats
        + (m_session.isMetronomeOn() ? int((last.onsetMs + last.lengthMs) / beatMs) + 1 : 0);
    m_startNs = sound::steadyNowNs() + qint64(countInBeats * beatMs * 1e6);
    m_output.play(sound::metronomeClicks(m_tempo, 0, beats));
    m_input.start(m_session.concertPitch());
    m_clock.start();
    follow();
}

void Practising::stop()
{
    if (m_on)
        end(Ending::Asked);
}

void Practising::end(Ending ending)
{
    m_on = false;
    m_clock.stop();
    m_output.silence();
    if (ending != Ending::Failed)
        m_input.stop();
    // What the input has heard and not yet said still counts, unless the score is changing.
    if (ending != Ending::Edit && ending != Ending::Failed) {
        m_on = true;
        m_input.handOverHeard();
        m_on = false;
        judge(ending == Ending::PassageDone ? std::numeric_limits<double>::infinity() : nowMs());
    }
    m_showCell(nullptr);
    m_marks.setCurrent(std::nullopt);
    m_alignment.reset();
    emit stopped();
    if (ending == Ending::Asked || ending == Ending::PassageDone) {
        const Result result = summarise(m_judged, eighthMs(m_tempo));
        // A pass stopped before any note was judged is no pass to keep.
        if (result.notes > 0)
            m_record.add({ QDateTime::currentDateTime(), 100, result });
        emit resultReady(result);
    }
}

void Practising::noteHeard(const sound::HeardNote &note)
{
    if (!m_on || !m_alignment)
        return;
    if (!m_startFrame)
        m_startFrame = m_input.frameAt(m_startNs);
    const double onsetMs = double(note.startFrame - *m_startFrame) * 1000 / sound::sampleRate;
    // Nothing played during the count-in counts, but a note begun in its last beat is an early
    // first note.
    if (onsetMs < -2 * eighthMs(m_tempo))
        return;
    m_alignment->add({ note.key, note.cents, onsetMs });
    judge(m_soundingSinceMs.value_or(nowMs()));
}

void Practising::sounding(int key)
{
    if (!m_on || !m_alignment)
        return;
    if (key == 0) {
        m_soundingSinceMs.reset();
        return;
    }
    if (!m_soundingSinceMs)
        m_soundingSinceMs = nowMs() - soundingDelayMs;
    // The note now sounding is marked at once by its cell: on the first written note not yet
    // judged whose time is near, the one of its key if one of the next two has it.
    const double now = nowMs();
    const double beatMs = 2 * eighthMs(m_tempo);
    int target = -1;
    for (int i = int(m_judged.size()); i < m_written.size() && i < int(m_judged.size()) + 3; ++i) {
        if (m_written[i].onsetMs > now + beatMs)
            break;
        if (target < 0)
            target = i;
        if (m_written[i].key == key) {
            target = i;
            break;
        }
    }
    if (target < 0)
        return;
    m_marks.setMark(
        m_written[target].span, m_written[target].key == key ? Mark::Right : Mark::Wrong, judging);
    m_marks.showMarks();
}

void Practising::judge(double knownUntilMs)
{
    const QList<Verdict> judged
        = verdicts(*m_alignment, m_written, m_semitones, eighthMs(m_tempo), knownUntilMs);
    // The marks well behind the alignment's reach no longer change.
    const int from = std::min(m_settled, int(m_judged.size()));
    m_judged.resize(judged.size());
    for (int i = from; i < judged.size(); ++i) {
        m_judged[i] = { m_written[i], judged[i] };
        m_marks.setMark(m_written[i].span, markOf(judged[i], eighthMs(m_tempo)),
            describe(m_written[i], judged[i], eighthMs(m_tempo)));
    }
    m_settled = std::max(0, int(judged.size()) - 24);
    m_marks.showMarks();
}

void Practising::follow()
{
    if (!m_on)
        return;
    const double now = nowMs();
    int current = -1;
    for (int i = std::max(0, m_current); i < m_written.size(); ++i) {
        if (m_written[i].onsetMs > now)
            break;
        if (now < m_written[i].onsetMs + m_written[i].lengthMs)
            current = i;
    }
    if (current != m_current) {
        m_current = current;
        m_marks.setCurrent(current >= 0 ? std::optional(m_written[current].span) : std::nullopt);
        m_showCell(current >= 0 ? &m_written[current] : nullptr);
    }
    if (!m_soundingSinceMs && m_alignment->played().size() > 0)
        judge(now - soundingDelayMs);
    // The passage is over a beat after its last note, on the player's clock when the player is
    // late.
    const WrittenNote &last = m_written.back();
    const double endMs = last.onsetMs + last.lengthMs + 2 * eighthMs(m_tempo)
        + std::max(0.0, m_alignment->latenessMs(now));
    if (now > endMs && (!m_soundingSinceMs || now > endMs + lastNoteWaitMs))
        end(Ending::PassageDone);
}

} // namespace practice
