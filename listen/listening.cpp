/*
 * Runs one listening session. start captures the settings, plays the count-in clicks if asked, and
 * starts the input. Heard notes pass through a HeardWriter that is made lazily, and the resulting
 * steps go to the enter callback. stop and input failure move the state from On to Closing; in
 * Closing, notes still handed over are written until the timer, the next start, or stopAtOnce
 * calls finish. finish writes the last length, reports unplayable notes and a followed tempo, and
 * sets the state to Off.
 */
#include "listen/listening.h"

#include "controls/memo.h"
#include "controls/stringgrid.h"
#include "controls/userprompts.h"
#include "listen/countin.h"
#include "listen/heardmark.h"
#include "session/session.h"
#include "sound/soundoutput.h"
#include "sound/steadyclock.h"

namespace listen {

namespace {

// How long a stop waits for the input to hand over the note being played.
constexpr int closingMs = 500;

QString unplayableMessage(int count)
{
    return QStringLiteral("ハーモニカの音階表にない音が %1 個聞こえたので、書きませんでした。")
        .arg(count);
}

} // namespace

Listening::Listening(hearing::SoundInput &input, sound::SoundOutput &output,
    session::Session &session, Memo &memo, StringGrid &grid, UserPrompts &prompts, QString caption,
    Enter enter, QObject *parent)
    : QObject(parent), m_input(input), m_output(output), m_session(session), m_memo(memo),
      m_grid(grid), m_prompts(prompts), m_caption(std::move(caption)), m_enter(std::move(enter))
{
    connect(&m_session, &session::Session::scoreEditing, this, &Listening::stopAtOnce);
    connect(&m_input, &hearing::SoundInput::noteHeard, this, &Listening::noteHeard);
    connect(&m_input, &hearing::SoundInput::sounding, this, &Listening::markSounding);
    // A failure during Closing still finishes at once; stopped is raised only if listening was On,
    // because stop has already raised it otherwise.
    connect(&m_input, &hearing::SoundInput::failed, this, [this](const QString &reason) {
        if (m_state == State::Off)
            return;
        const bool wasOn = isOn();
        m_state = State::Closing;
        endSounds();
        finish();
        emit failed(reason);
        if (wasOn)
            emit stopped();
    });
    // Limits how long Closing waits for the input's last note before finish runs.
    m_closing.setSingleShot(true);
    m_closing.setInterval(closingMs);
    connect(&m_closing, &QTimer::timeout, this, &Listening::finish);
}

Listening::~Listening()
{
    if (isOn())
        m_input.stop();
    // Nothing more is written while the window goes.
    m_state = State::Off;
}

void Listening::start()
{
    if (isOn())
        return;
    // A start during Closing first finishes the previous run, so that run's pending note and
    // counts are not mixed into the new one.
    if (m_state == State::Closing)
        finish();
    const ListeningSettings settings { m_session.tempo(), m_session.semitones(),
        m_session.concertPitch(), m_session.isMetronomeOn() };
    m_settings = settings;
    m_state = State::On;
    // ScoreKeyMode reads the memo as it stands now. The writer waits for the first note so that it
    // can use the grid frame known by then.
    m_keyMode.emplace(m_memo);
    m_writer.reset();
    m_gridStartNs.reset();
    m_gridStartFrame.reset();
    // A grid start time exists only with the metronome; without it the writer has no grid and the
    // lengths follow the player.
    if (settings.metronome) {
        const MetronomeGrid metronome = listeningMetronome(settings.tempo, sound::steadyNowNs());
        m_output.play(metronome.clicks);
        m_gridStartNs = metronome.gridStartNs;
    }
    m_input.start(settings.concertPitch);
}

void Listening::stop()
{
    if (!isOn())
        return;
    m_state = State::Closing;
    endSounds();
    m_input.stop();
    // Checked again because a failure handled during m_input.stop() may already have run finish
    // and set the state to Off.
    if (m_state == State::Closing)
        m_closing.start();
    emit stopped();
}

void Listening::stopAtOnce()
{
    const bool wasOn = isOn();
    if (wasOn) {
        m_state = State::Closing;
        endSounds();
        m_input.stop();
    }
    // What the input has already heard, on its way to the GUI thread, still counts.
    m_input.handOverHeard();
    // Off means finish has already run. Otherwise a Closing left by an earlier stop is finished
    // here, without waiting for the timer.
    if (m_state != State::Off)
        finish();
    if (wasOn)
        emit stopped();
}

void Listening::finish()
{
    m_state = State::Off;
    m_closing.stop();
    const QList<notation::EntryStep> last
        = m_writer ? m_writer->finish() : QList<notation::EntryStep>();
    // Read before the writer is reset below.
    const int unplayable = m_writer ? m_writer->unplayableCount() : 0;
    const std::optional<int> followed = m_writer ? m_writer->followedTempo() : std::nullopt;
    m_writer.reset();
    m_keyMode.reset();
    if (!last.isEmpty())
        m_enter(notation::EntryPlan(last));
    if (unplayable > 0)
        m_prompts.inform(m_caption, unplayableMessage(unplayable));
    // With the metronome grid, followedTempo gives nothing, so this fires only for a tempo
    // followed freely that differs from the starting one.
    if (followed && *followed != m_settings.tempo)
        emit tempoFollowed(*followed);
}

void Listening::endSounds()
{
    m_grid.setMarkedCell(std::nullopt);
    // Only a metronome run played clicks, and m_gridStartNs is set exactly then.
    if (m_gridStartNs)
        m_output.silence();
}

HeardWriter &Listening::writer()
{
    if (!m_writer) {
        m_writer = std::make_unique<HeardWriter>(
            m_settings.tempo, m_settings.semitones, m_gridStartFrame);
    }
    return *m_writer;
}

void Listening::noteHeard(const hearing::HeardNote &note)
{
    if (m_state == State::Off)
        return;
    // The grid frame is asked once, at the first note, when the input is running, and is kept for
    // the rest of the run.
    if (m_gridStartNs && !m_gridStartFrame)
        m_gridStartFrame = m_input.frameAt(*m_gridStartNs);
    // Notes that end by the grid start were played during the count-in and are dropped.
    if (m_gridStartFrame && note.endFrame <= *m_gridStartFrame)
        return;
    // The key mode is rechecked for each note, because the memo may have gained lines since the
    // last one.
    const QList<notation::EntryStep> steps = writer().heard(note, m_keyMode->atEnd());
    if (!steps.isEmpty())
        m_enter(notation::EntryPlan(steps));
}

void Listening::markSounding(int key)
{
    if (!isOn())
        return;
    std::optional<QPoint> mark;
    // A key of 0 clears the mark, and so does a pitch with no cell or a cell on a chart the grid
    // is not showing.
    if (key != 0) {
        const notation::KeyMode keyMode = m_keyMode->atEnd();
        if (const std::optional<notation::Cell> cell
            = notation::cellForPitch(key - m_settings.semitones, keyMode,
                m_writer ? m_writer->holeBefore() : std::nullopt))
            mark = shownCell(m_grid, *cell, keyMode);
    }
    m_grid.setMarkedCell(mark);
}

} // namespace listen
