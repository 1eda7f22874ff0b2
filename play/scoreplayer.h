// The 再生 menu's commands over the score: playing it from the cursor's line or its selection
// with the token being played marked, once or again and again (繰り返し), stopping, the sound of a
// note as it is entered, and asking for the tempo and the concert pitch. The tempo, harmonica key,
// concert pitch and metronome they use are the session's (session/session.h); the output follows
// its concert pitch.
//
// The session's edit gate stops playback, and so does any change to the score's characters, so the
// marks always fall on the text that is playing. The document also signals changes that leave every
// character as it was (an input method's preedit, shown in the layout and never in the text, is
// one: it comes and goes whenever the score gets the focus back or the input method is switched on
// or off); those let playback go on. Without sound the Play command says why in one box and plays
// nothing; a note entered is never held up by a message.
#pragma once

#include "play/notepreview.h"
#include "play/playback.h"
#include "sound/passloop.h"
#include "sound/soundoutput.h"

#include <memory>

class Memo;
class UserPrompts;
namespace session {
class Session;
}

namespace play {

class ScorePlayer : public QObject {
    Q_OBJECT
public:
    // Messages are captioned `caption`.
    ScorePlayer(std::unique_ptr<SoundOutput> output, session::Session &session, Memo &memo,
        UserPrompts &prompts, QString caption, QObject *parent = nullptr);

    SoundOutput &output() const { return *m_output; }

    // Plays the selection, or from the start of the cursor's line to the end; the first word
    // that is not a note is named, and the notes around it play all the same. A long score is
    // read in steps behind a progress dialog; cancelled, nothing plays. With the session's loop
    // on, the same passage plays again and again, a bar of count-in before each pass, at the
    // session's tempo as each pass comes, until stopped.
    void play();
    void stop();
    bool isPlaying() const { return m_playback.isPlaying() || m_loop.isRunning(); }
    // Sounds the note of a token as note entry writes it; nothing for any other text.
    void previewToken(const QString &token);

    // Asks for the session's tempo, from the slowest to the fastest.
    void askTempo();
    // Asks for the session's concert pitch, from the lowest to the highest, in whole Hz.
    void askConcertPitch();

signals:
    // Playback, once or in a loop, has started (true) or ended (false).
    void playingChanged(bool playing);

private:
    // The range read by play() as one pass at the session's tempo, key and metronome now.
    sound::PassLoop::Pass playedPass() const;
    void showNote(int note);
    // Stops playback unless the document's characters in the changed range are still those that
    // were there when it started.
    void stopOnTextChange(int position, int charsRemoved, int charsAdded);

    std::unique_ptr<SoundOutput> m_output;
    session::Session &m_session;
    Memo &m_memo;
    UserPrompts &m_prompts;
    QString m_caption;
    Playback m_playback;
    sound::PassLoop m_loop;
    NotePreview m_preview;
    QList<notation::NoteEvent> m_playing;
    QList<notation::RestEvent> m_playingRests;
    // The document's characters as playback started (QTextDocument::toRawText), held only while
    // it plays. A change that replaces characters by as many others cannot be told from one that
    // only lays the text out again by its position and length; the characters tell them apart.
    QString m_playedText;
};

} // namespace play
