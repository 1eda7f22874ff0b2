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

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <limits>

namespace practice {

namespace {

// How often the clock is followed: the token to play moves on within this.
constexpr int followMs = 10;
// How long after the first sound of a note the hearing is sure of it: the notes heard before
// then have all been told.
constexpr double soundingDelayMs = 100;
// After the last pass's last note, how long the practice waits for a note still sounding.
constexpr double lastNoteWaitMs = 3000;
// A pass with this share of its notes right makes the next one faster, by this share of the
// tempo.
constexpr double fasterAfter = 0.9;
constexpr int fasterStep = 5;

const QString noNotes = QStringLiteral("練習する音符がありません。");
const QString blank = QStringLiteral("練習する範囲に何も書かれていません。");
const QString noSound = QStringLiteral("音が出ません: ");
const QString judging = QStringLiteral("判定中…");

double rightShare(const Result &result)
{
    return result.notes > 0 ? double(result.right) / result.notes : 0;
}

} // namespace

Practising::Practising(hearing::SoundInput &input, sound::SoundOutput &output,
    session::Session &session, Memo &memo, UserPrompts &prompts, QString caption, ShowCell showCell,
    QObject *parent)
    : QObject(parent), m_input(input), m_output(output), m_session(session), m_memo(memo),
      m_prompts(prompts), m_caption(std::move(caption)), m_showCell(std::move(showCell)),
      m_marks(memo), m_loop(output)
{
    connect(&m_session, &session::Session::scoreEditing, this, [this] {
        m_marks.clear();
        m_judged.clear();
        if (m_on)
            end(Ending::Edit);
    });
    // Turned off, the loop ends the practice after the pass going by.
    connect(&m_session, &session::Session::loopChanged, this, [this](bool on) {
        if (m_plan)
            m_plan->setLoop(on);
    });
    connect(&m_session, &session::Session::practiceSpeedChanged, this,
        [this](int percent) { m_speed = percent; });
    connect(&m_input, &hearing::SoundInput::noteHeard, this, &Practising::noteHeard);
    connect(&m_input, &hearing::SoundInput::sounding, this, &Practising::sounding);
    connect(&m_input, &hearing::SoundInput::failed, this, [this](const QString &reason) {
        if (!m_on)
            return;
        end(Ending::Failed);
        emit failed(reason);
    });
    // Without sound the player hears no count-in, and a call is not heard.
    connect(&m_output, &sound::SoundOutput::reasonChanged, this, [this] {
        const QString reason = m_output.silenceReason();
        if (!m_on || reason.isEmpty())
            return;
        end(Ending::Failed);
        m_input.stop();
        emit problem(noSound + reason);
    });
    connect(&m_loop, &sound::PassLoop::countInStarted, this, &Practising::countIn);
    m_clock.setInterval(followMs);
    connect(&m_clock, &QTimer::timeout, this, &Practising::follow);
}

Practising::~Practising()
{
    if (m_on)
        m_input.stop();
    m_on = false;
}

double Practising::nowMs(const Pass &pass)
{
    return double(sound::steadyNowNs() - pass.startNs) / 1e6;
}

int Practising::tempoAt(int speed) const
{
    return std::max(notation::slowestTempo, int(std::lround(m_session.tempo() * speed / 100.0)));
}

notation::ScoreReading Practising::readingOf(int line) const
{
    if (line < 0)
        return m_passage;
    notation::ScoreReading reading;
    const int number = m_lines.value(line, -1);
    for (const notation::NoteEvent &note : m_passage.notes) {
        if (note.span.line == number)
            reading.notes.append(note);
    }
    for (const notation::RestEvent &rest : m_passage.rests) {
        if (rest.span.line == number)
            reading.rests.append(rest);
    }
    return reading;
}

void Practising::start()
{
    if (m_on)
        return;
    m_marks.clear();
    m_judged.clear();
    m_lastResult.reset();
    m_semitones = m_session.semitones();
    m_speed = m_session.practiceSpeed();
    m_passage = passage(m_memo);
    QString reason;
    if (m_passage.notes.isEmpty())
        reason = passageIsBlank(m_memo) ? blank : noNotes;
    else if (!m_output.silenceReason().isEmpty()) {
        // The next 練習 may find the server back.
        m_output.retry();
        reason = noSound + m_output.silenceReason();
    }
    if (!reason.isEmpty()) {
        m_prompts.inform(m_caption, reason);
        emit stopped();
        emit problem(reason);
        return;
    }
    m_lines.clear();
    for (const notation::NoteEvent &note : m_passage.notes) {
        if (m_lines.isEmpty() || m_lines.constLast() != note.span.line)
            m_lines.append(note.span.line);
    }
    m_plan = std::make_unique<PassPlan>(
        int(m_lines.size()), m_session.isLoopOn(), m_session.isCallAndResponseOn());
    m_queued.clear();
    m_pass.reset();
    m_closing.reset();
    m_soundingSinceNs.reset();
    m_on = true;
    m_input.start(m_session.concertPitch());
    startPasses(0, m_plan->first());
    m_clock.start();
    follow();
}

void Practising::stop()
{
    if (m_on)
        end(Ending::Asked);
}

void Practising::startPasses(int number, const PlannedPass &plan)
{
    m_firstOfLoop = number;
    m_queued.erase(m_queued.lower_bound(number), m_queued.end());
    m_queued[number] = { plan, m_speed, tempoAt(m_speed) };
    m_loop.start([this](int pass) { return queue(m_firstOfLoop + pass); });
}

std::optional<sound::PassLoop::Pass> Practising::queue(int number)
{
    if (number != m_firstOfLoop) {
        const auto before = m_queued.find(number - 1);
        if (before == m_queued.end())
            return std::nullopt;
        const std::optional<PlannedPass> plan = m_plan->following(before->second.plan);
        if (!plan)
            return std::nullopt;
        m_queued[number] = { *plan, m_speed, tempoAt(m_speed) };
    }
    // Those long gone are no longer needed.
    m_queued.erase(m_queued.begin(), m_queued.lower_bound(number - 2));
    const Queued &queued = m_queued.at(number);
    const notation::ScoreReading reading = readingOf(queued.plan.line);
    QList<sound::SoundEvent> events
        = sound::timeline(reading.notes, queued.tempo, m_semitones, reading.rests);
    if (m_session.isMetronomeOn() && !events.isEmpty()) {
        // A click on every beat to the pass's end, and on its end, unless the next pass's
        // count-in clicks there.
        const double endMs = events.constLast().atMs;
        const double beatMs = 2 * eighthMs(queued.tempo);
        QList<sound::SoundEvent> clicks
            = sound::metronomeClicks(queued.tempo, 0, int(endMs / beatMs) + 1);
        if (m_plan->following(queued.plan))
            clicks.removeIf(
                [endMs](const sound::SoundEvent &click) { return click.atMs >= endMs; });
        events.append(clicks);
        std::stable_sort(events.begin(), events.end(),
            [](const sound::SoundEvent &a, const sound::SoundEvent &b) { return a.atMs < b.atMs; });
    }
    return sound::PassLoop::Pass { std::move(events), queued.tempo, !queued.plan.call };
}

void Practising::countIn(int loopPass)
{
    const int number = m_firstOfLoop + loopPass;
    const auto queued = m_queued.find(number);
    const std::optional<qint64> startNs = m_loop.passStartNs(loopPass);
    if (!m_on || queued == m_queued.end() || !startNs)
        return;
    if (m_pass) {
        if (m_closing)
            close(std::move(m_closing), std::numeric_limits<double>::infinity(), false);
        m_closing = std::move(m_pass);
    }
    auto pass = std::make_unique<Pass>();
    pass->number = number;
    pass->plan = queued->second.plan;
    pass->speed = queued->second.speed;
    pass->tempo = queued->second.tempo;
    pass->written = writtenNotes(readingOf(pass->plan.line), pass->tempo, m_semitones);
    pass->last = !m_queued.contains(number + 1);
    pass->startNs = *startNs;
    if (!pass->plan.call) {
        QList<Expected> expected;
        for (const WrittenNote &note : pass->written)
            expected.append({ note.key, note.onsetMs });
        pass->alignment = std::make_unique<OnlineAlignment>(expected, 2 * eighthMs(pass->tempo));
    }
    m_pass = std::move(pass);
}

void Practising::close(std::unique_ptr<Pass> pass, double knownUntilMs, bool decide)
{
    if (!pass->alignment)
        return;
    judge(*pass, knownUntilMs);
    if (pass->judged.isEmpty())
        return;
    const Result result = summarise(pass->judged, eighthMs(pass->tempo));
    m_record.add({ QDateTime::currentDateTime(), pass->speed, result });
    m_lastResult = result;
    m_judged = pass->judged;
    if (!decide)
        return;
    m_plan->judged(pass->plan, rightShare(result));
    if (m_session.isFasterOn() && rightShare(result) >= fasterAfter)
        m_speed = std::min(100, pass->speed + fasterStep);
    // What the loop has queued after this pass was planned before it was judged; when the
    // verdict changes it, the loop starts again from a count-in of what follows now.
    const std::optional<PlannedPass> next = m_plan->following(pass->plan);
    const auto queued = m_queued.find(pass->number + 1);
    if (queued == m_queued.end())
        return;
    if (next && queued->second.plan == *next && queued->second.speed == m_speed)
        return;
    m_pass.reset();
    m_showCell(nullptr);
    m_marks.setCurrent(std::nullopt);
    if (next)
        startPasses(pass->number + 1, *next);
    else
        end(Ending::PassageDone);
}

void Practising::end(Ending ending)
{
    m_on = false;
    m_clock.stop();
    m_loop.stop();
    m_output.silence();
    if (ending != Ending::Failed)
        m_input.stop();
    // What the input has heard and not yet said still counts, unless the score is changing.
    if (ending != Ending::Edit && ending != Ending::Failed) {
        m_on = true;
        m_input.handOverHeard();
        constexpr double everything = std::numeric_limits<double>::infinity();
        if (m_closing)
            close(std::move(m_closing), everything, false);
        if (m_pass) {
            const double knownUntilMs = ending == Ending::Asked ? nowMs(*m_pass) : everything;
            close(std::move(m_pass), knownUntilMs, false);
        }
        m_on = false;
    }
    m_showCell(nullptr);
    m_marks.setCurrent(std::nullopt);
    m_pass.reset();
    m_closing.reset();
    m_queued.clear();
    m_plan.reset();
    m_soundingSinceNs.reset();
    emit stopped();
    if (ending == Ending::Asked || ending == Ending::PassageDone)
        emit resultReady(m_lastResult.value_or(summarise({}, eighthMs(m_session.tempo()))));
}

void Practising::noteHeard(const hearing::HeardNote &note)
{
    if (!m_on || !m_pass)
        return;
    const auto onsetIn = [this, &note](Pass &pass) {
        if (!pass.startFrame)
            pass.startFrame = m_input.frameAt(pass.startNs);
        return double(note.startFrame - *pass.startFrame) * 1000 / sound::sampleRate;
    };
    Pass *pass = m_pass.get();
    double onsetMs = onsetIn(*pass);
    // Nothing played during the count-in counts for the pass it counts in, but a note begun in
    // its last beat is an early first note; one before is a late note of the pass before.
    if (onsetMs < -2 * eighthMs(pass->tempo)) {
        if (!m_closing)
            return;
        pass = m_closing.get();
        onsetMs = onsetIn(*pass);
    }
    // Nothing is judged of what the program played itself.
    if (!pass->alignment)
        return;
    pass->alignment->add({ note.key, note.cents, onsetMs });
    judge(
        *pass, m_soundingSinceNs ? double(*m_soundingSinceNs - pass->startNs) / 1e6 : nowMs(*pass));
}

void Practising::sounding(int key)
{
    if (!m_on || !m_pass)
        return;
    if (key == 0) {
        m_soundingSinceNs.reset();
        return;
    }
    if (!m_soundingSinceNs)
        m_soundingSinceNs = sound::steadyNowNs() - qint64(soundingDelayMs * 1e6);
    const Pass &pass = *m_pass;
    if (!pass.alignment)
        return;
    // The note now sounding is marked at once by its cell: on the first written note not yet
    // judged whose time is near, the one of its key if one of the next two has it.
    const double now = nowMs(pass);
    const double beatMs = 2 * eighthMs(pass.tempo);
    const int from = int(pass.judged.size());
    int target = -1;
    for (int i = from; i < pass.written.size() && i < from + 3; ++i) {
        if (pass.written[i].onsetMs > now + beatMs)
            break;
        if (target < 0)
            target = i;
        if (pass.written[i].key == key) {
            target = i;
            break;
        }
    }
    if (target < 0)
        return;
    m_marks.setMark(pass.written[target].span,
        pass.written[target].key == key ? Mark::Right : Mark::Wrong, judging);
    m_marks.showMarks();
}

void Practising::judge(Pass &pass, double knownUntilMs)
{
    const double eighth = eighthMs(pass.tempo);
    const QList<Verdict> judged
        = verdicts(*pass.alignment, pass.written, m_semitones, eighth, knownUntilMs);
    // The marks well behind the alignment's reach no longer change.
    const int from = std::min(pass.settled, int(pass.judged.size()));
    pass.judged.resize(judged.size());
    for (int i = from; i < judged.size(); ++i) {
        pass.judged[i] = { pass.written[i], judged[i] };
        m_marks.setMark(pass.written[i].span, markOf(judged[i], eighth),
            describe(pass.written[i], judged[i], eighth));
    }
    pass.settled = std::max(0, int(judged.size()) - 24);
    m_marks.showMarks();
}

void Practising::follow()
{
    if (!m_on)
        return;
    // The pass before is closed half-way through this one's count-in.
    const double halfCountInMs
        = sound::PassLoop::countInBeats * eighthMs(m_pass ? m_pass->tempo : 100);
    if (m_closing && m_pass && nowMs(*m_pass) >= -halfCountInMs) {
        close(std::move(m_closing), std::numeric_limits<double>::infinity(), true);
        if (!m_on)
            return;
    }
    if (!m_pass)
        return;
    Pass &pass = *m_pass;
    const double now = nowMs(pass);
    int current = -1;
    for (int i = std::max(0, pass.current); i < pass.written.size(); ++i) {
        if (pass.written[i].onsetMs > now)
            break;
        if (now < pass.written[i].onsetMs + pass.written[i].lengthMs)
            current = i;
    }
    if (current != pass.current) {
        pass.current = current;
        m_marks.setCurrent(current >= 0 ? std::optional(pass.written[current].span) : std::nullopt);
        m_showCell(current >= 0 ? &pass.written[current] : nullptr);
    }
    if (!pass.alignment)
        return;
    if (!m_soundingSinceNs && pass.alignment->played().size() > 0)
        judge(pass, now - soundingDelayMs);
    if (!pass.last)
        return;
    // The last pass is over a beat after its last note, on the player's clock when the player
    // is late.
    const WrittenNote &last = pass.written.back();
    const double endMs = last.onsetMs + last.lengthMs + 2 * eighthMs(pass.tempo)
        + std::max(0.0, pass.alignment->latenessMs(now));
    if (now > endMs && (!m_soundingSinceNs || now > endMs + lastNoteWaitMs))
        end(Ending::PassageDone);
}

} // namespace practice
