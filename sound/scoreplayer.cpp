/*
 * Plays the memo's score on a SoundOutput. play() reads the range to play, turns it into a
 * timeline at the chosen tempo and transposition, and starts Playback, whose noteStarted index
 * marks that note's span in the memo and whose end clears the mark. Any edit of the memo stops
 * playback.
 */
#include "sound/scoreplayer.h"

#include "controls/memo.h"
#include "controls/userprompts.h"
#include "sound/playinghighlight.h"
#include "sound/playrange.h"

namespace sound {

ScorePlayer::ScorePlayer(std::unique_ptr<SoundOutput> output, Memo &memo, UserPrompts &prompts,
    QString caption, QObject *parent)
    : QObject(parent), m_output(std::move(output)), m_memo(memo), m_prompts(prompts),
      m_caption(std::move(caption)), m_playback(*m_output), m_preview(*m_output)
{
    connect(&m_playback, &Playback::noteStarted, this, &ScorePlayer::showNote);
    connect(&m_playback, &Playback::finished, this, [this] { clearPlaying(m_memo); });
    // An edit would leave the spans in m_playing pointing at old text.
    connect(m_memo.document(), &QTextDocument::contentsChanged, this, &ScorePlayer::stop);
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
    const notation::ScoreReading range = playRange(m_memo);
    // Kept so that the note index Playback reports picks the same note in showNote().
    m_playing = range.notes;
    m_playback.start(timeline(m_playing, m_tempo, m_semitones));
    if (!range.problems.isEmpty())
        m_prompts.inform(m_caption, problemMessage(range.problems.constFirst()));
}

void ScorePlayer::stop()
{
    m_playback.stop();
}

void ScorePlayer::previewToken(const QString &token)
{
    const notation::ScoreReading reading = notation::parseScore(token);
    // A token that reads as no note or as several sounds nothing.
    if (reading.notes.size() == 1)
        m_preview.play(reading.notes.constFirst().pitch + m_semitones, m_tempo);
}

void ScorePlayer::askTempo()
{
    // Bounded by slowestTempo and fastestTempo; a cancelled prompt keeps the tempo, and a new one
    // applies from the next play().
    if (const std::optional<int> tempo = m_prompts.askNumber(m_caption,
            QStringLiteral("テンポ (1分間の4分音符の数)"), m_tempo, slowestTempo, fastestTempo))
        m_tempo = *tempo;
}

void ScorePlayer::showNote(int note)
{
    showPlaying(m_memo, m_playing[note].span);
}

} // namespace sound
