/*
 * Owns the sound output and drives either the one-time Playback or the repeating PassLoop from the
 * note and rest lists that play() reads. Both players report indices into those lists, which
 * showNote and the rest lambdas turn into text marks. The document's raw text is saved when
 * playing starts, so that a change leaving every character as it was does not stop playback. Both
 * players' finished signals share one handler, which drops the saved text, clears the mark and
 * reports playingChanged(false).
 */
#include "play/scoreplayer.h"

#include "controls/memo.h"
#include "controls/userprompts.h"
#include "play/playinghighlight.h"
#include "play/playrange.h"
#include "session/session.h"
#include "sound/metronome.h"

#include <QTextCursor>
#include <algorithm>
#include <cmath>

namespace play {

using notation::fastestTempo;
using notation::slowestTempo;
using sound::timeline;

namespace {

// Whether the document's characters from `position` on, as many as `length`, are those of `text`
// at the same place. The range may take in the separator the document keeps after its last
// block, which is no character of the text.
bool sameCharacters(QTextDocument &document, int position, int length, const QString &text)
{
    // characterCount includes the separator after the last block, so the end is clamped to real
    // characters. With "abc" the count is 4, so a change at 2 of length 5 checks only position 2.
    const int end = std::min(position + length, document.characterCount() - 1);
    if (end <= position)
        return true;
    // The saved text must reach as far as the checked range for `sliced` to stay inside it.
    if (end > text.size())
        return false;
    QTextCursor range(&document);
    range.setPosition(position);
    range.setPosition(end, QTextCursor::KeepAnchor);
    return range.selectedText() == QStringView(text).sliced(position, end - position);
}

} // namespace

ScorePlayer::ScorePlayer(std::unique_ptr<SoundOutput> output, session::Session &session, Memo &memo,
    UserPrompts &prompts, QString caption, QObject *parent)
    : QObject(parent), m_output(std::move(output)), m_session(session), m_memo(memo),
      m_prompts(prompts), m_caption(std::move(caption)), m_playback(*m_output), m_loop(*m_output),
      m_preview(*m_output)
{
    // Set once here; from then on the signal keeps it in step.
    m_output->setConcertPitch(m_session.concertPitch());
    connect(&m_session, &session::Session::concertPitchChanged, this,
        [this](double hz) { m_output->setConcertPitch(hz); });
    connect(&m_session, &session::Session::scoreEditing, this, &ScorePlayer::stop);
    connect(&m_playback, &Playback::noteStarted, this, &ScorePlayer::showNote);
    connect(&m_playback, &Playback::restStarted, this,
        [this](int rest) { showPlaying(m_memo, m_playingRests[rest].span); });
    // Shared by the single playback and the loop, so either way of ending leaves no saved text and
    // no mark.
    const auto finished = [this] {
        m_playedText.clear();
        clearPlaying(m_memo);
        emit playingChanged(false);
    };
    connect(&m_playback, &Playback::finished, this, finished);
    connect(&m_loop, &sound::PassLoop::noteStarted, this, &ScorePlayer::showNote);
    connect(&m_loop, &sound::PassLoop::restStarted, this,
        [this](int rest) { showPlaying(m_memo, m_playingRests[rest].span); });
    // The last pass's marks go as the next pass is counted in.
    connect(&m_loop, &sound::PassLoop::countInStarted, this, [this] { clearPlaying(m_memo); });
    connect(&m_loop, &sound::PassLoop::finished, this, finished);
    // Turned off, the loop ends at once.
    connect(&m_session, &session::Session::loopChanged, this, [this](bool on) {
        if (!on)
            m_loop.stop();
    });
    connect(
        m_memo.document(), &QTextDocument::contentsChange, this, &ScorePlayer::stopOnTextChange);
    // An output that stops being heard ends playback, so that no note stays marked.
    connect(m_output.get(), &SoundOutput::reasonChanged, this, [this] {
        if (!m_output->silenceReason().isEmpty())
            stop();
    });
}

void ScorePlayer::play()
{
    const QString reason = m_output->silenceReason();
    if (!reason.isEmpty()) {
        // The next 再生 may find the server back.
        m_output->retry();
        m_prompts.inform(m_caption, QStringLiteral("音が出ません: ") + reason);
        return;
    }
    // What was playing stops at once, not when the new range has been read.
    stop();
    std::optional<notation::ScoreReading> read;
    {
        // The progress dialog exists only inside this block, so it is gone before playback starts
        // or a message box shows.
        const std::unique_ptr<Progress> progress
            = m_prompts.showProgress(QStringLiteral("楽譜を読んでいます…"), playRangeLines(m_memo));
        read = playRange(m_memo, *progress);
    }
    if (!read)
        return;
    const notation::ScoreReading &range = *read;
    m_playing = range.notes;
    m_playingRests = range.rests;
    // The loop asks for each pass through the callback, so tempo, key and metronome changes take
    // effect from the next pass. The single playback takes one pass now.
    if (m_session.isLoopOn())
        m_loop.start([this](int) { return std::optional(playedPass()); });
    else
        m_playback.start(playedPass().events);
    // Playback::start plays nothing for an empty list, so the text is saved and
    // playingChanged(true) is emitted only when something actually plays.
    if (isPlaying()) {
        m_playedText = m_memo.document()->toRawText();
        emit playingChanged(true);
    }
    // Only the first problem is named; the notes around it still play.
    if (!range.problems.isEmpty())
        m_prompts.inform(m_caption, problemMessage(range.problems.constFirst()));
}

void ScorePlayer::stop()
{
    m_playback.stop();
    m_loop.stop();
}

sound::PassLoop::Pass ScorePlayer::playedPass() const
{
    const int tempo = m_session.tempo();
    QList<sound::SoundEvent> events
        = timeline(m_playing, tempo, m_session.semitones(), m_playingRests);
    if (m_session.isMetronomeOn())
        events = sound::withMetronomeClicks(events, tempo);
    return { std::move(events), tempo };
}

void ScorePlayer::stopOnTextChange(int position, int charsRemoved, int charsAdded)
{
    if (!isPlaying())
        return;
    QTextDocument &document = *m_memo.document();
    // characterCount is the raw text's length plus the final separator. Equal counts, with as many
    // characters removed as added, mean the text's length has not changed.
    const bool sameLength
        = charsRemoved == charsAdded && document.characterCount() == m_playedText.size() + 1;
    if (!sameLength || !sameCharacters(document, position, charsAdded, m_playedText))
        stop();
}

void ScorePlayer::previewToken(const QString &token)
{
    const notation::ScoreReading reading = notation::parseScore(token);
    // Any token that reads as anything but exactly one note stays silent; the note is shifted by
    // the session's semitones.
    if (reading.notes.size() == 1)
        m_preview.play(reading.notes.constFirst().pitch + m_session.semitones(), m_session.tempo());
}

void ScorePlayer::askTempo()
{
    if (const std::optional<int> tempo
        = m_prompts.askNumber(m_caption, QStringLiteral("テンポ (1分間の4分音符の数)"),
            m_session.tempo(), notation::slowestTempo, notation::fastestTempo))
        m_session.setTempo(*tempo);
}

void ScorePlayer::askConcertPitch()
{
    // The pitch is shown rounded to whole Hz, and the limits are truncated to int.
    if (const std::optional<int> hz
        = m_prompts.askNumber(m_caption, QStringLiteral("基準ピッチ (A4 の周波数 Hz)"),
            int(std::lround(m_session.concertPitch())), int(notation::lowestConcertPitch),
            int(notation::highestConcertPitch)))
        m_session.setConcertPitch(*hz);
}

void ScorePlayer::showNote(int note)
{
    showPlaying(m_memo, m_playing[note].span);
}

} // namespace play
