// The 再生 menu's commands over the score: playing it from the cursor's line or its selection
// with the token being played marked, stopping, the sound of a note as it is entered, and the
// tempo, harmonica key, concert pitch and metronome they use. They last for the session; the
// program keeps no settings.
//
// Any change to the score's characters stops playback first, so the marks always fall on the text
// that is playing. The document also signals changes that leave every character as it was (an
// input method's preedit, shown in the layout and never in the text, is one: it comes and goes
// whenever the score gets the focus back or the input method is switched on or off); those let
// playback go on. Without sound the Play command says why in one box and plays nothing; a note
// entered is never held up by a message.
#pragma once

#include "play/notepreview.h"
#include "play/playback.h"
#include "sound/concertpitch.h"
#include "sound/soundoutput.h"

#include <memory>

class Memo;
class UserPrompts;

namespace play {

class ScorePlayer : public QObject {
    Q_OBJECT
public:
    // Messages are captioned `caption`.
    ScorePlayer(std::unique_ptr<SoundOutput> output, Memo &memo, UserPrompts &prompts,
        QString caption, QObject *parent = nullptr);

    SoundOutput &output() const { return *m_output; }

    // Plays the selection, or from the start of the cursor's line to the end; the first word
    // that is not a note is named, and the notes around it play all the same. A long score is
    // read in steps behind a progress dialog; cancelled, nothing plays.
    void play();
    void stop();
    bool isPlaying() const { return m_playback.isPlaying(); }
    // Sounds the note of a token as note entry writes it; nothing for any other text.
    void previewToken(const QString &token);

    int tempo() const { return m_tempo; }
    // Asks for the tempo, from the slowest to the fastest.
    void askTempo();
    // Takes a tempo given in quarter notes a minute, such as a file's, rounded to a whole number
    // and kept from the slowest to the fastest.
    void setTempo(double quarterNotesPerMinute);
    // The harmonica key, as semitones from C (notation/harmonicakey.h).
    int semitones() const { return m_semitones; }
    void setSemitones(int semitones) { m_semitones = semitones; }
    // The A above middle C in Hz, which the output is tuned to.
    double concertPitch() const { return m_concertPitch; }
    // Asks for the concert pitch, from the lowest to the highest, in whole Hz.
    void askConcertPitch();
    // Whether playback clicks on every beat; it takes effect from the next playback.
    bool isMetronomeOn() const { return m_metronome; }
    void setMetronome(bool on) { m_metronome = on; }

private:
    void showNote(int note);
    // Stops playback unless the document's characters in the changed range are still those that
    // were there when it started.
    void stopOnTextChange(int position, int charsRemoved, int charsAdded);

    std::unique_ptr<SoundOutput> m_output;
    Memo &m_memo;
    UserPrompts &m_prompts;
    QString m_caption;
    Playback m_playback;
    NotePreview m_preview;
    QList<notation::NoteEvent> m_playing;
    QList<notation::RestEvent> m_playingRests;
    // The document's characters as playback started (QTextDocument::toRawText), held only while
    // it plays. A change that replaces characters by as many others cannot be told from one that
    // only lays the text out again by its position and length; the characters tell them apart.
    QString m_playedText;
    int m_tempo = sound::startTempo;
    int m_semitones = 0;
    double m_concertPitch = sound::standardConcertPitch;
    bool m_metronome = false;
};

} // namespace play
