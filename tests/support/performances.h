// Performances as a player gives them, each with the score that must be written for it: sampled
// harmonicas of several General MIDI soundfonts played through FluidSynth with what a player does
// to a note (vibrato and scoops and bends by pitch bend, tremolo and fading by the expression and
// volume controllers, chords and octave splits), at the player's own tempo, in a room with its
// reverb and a cheap microphone's noise and clipping. The listening tests expect each score back
// exactly; the benchmark measures the notes heard against the notes played, and lets aubio's own
// note tracker hear the same sound.
#pragma once

#include "hearing/heardnote.h"
#include "notation/entrystep.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace hearing {
struct AubioLibrary;
}

namespace performances {

constexpr int sampleRate = 44100;

// What the player does to one note. Pitch offsets are in cents from the note's own pitch.
struct Playing {
    double vibratoCents = 0; // swings this far up and down
    double vibratoHz = 5.5;
    double tremoloDb = 0; // the level dips this far
    double tremoloHz = 5;
    // Slides into the note from this far (positive: from above, as a bend from the unbent reed;
    // negative: a scoop from below) over slideMs, or over a quarter of the note when shorter.
    double slideCents = 0;
    double slideMs = 0;
    double heldCents = 0; // held this far off its pitch, as a bend held short
    double fallCents = 0; // falls this far over the note's last fallMs
    double fallMs = 0;
    double fadeDb = 0; // fades this far over the note's last fadeMs
    double fadeMs = 0;
    QList<int> alsoSounding {}; // semitones from the note of the other holes sounding with it
    int velocity = 100;
    // Played this much after its time, before it when negative: the note before ends where it
    // starts, and it ends where the note after starts.
    double shiftMs = 0;
};

// The room and the microphone.
struct Room {
    double reverbSeconds = 0; // the time the reverb takes to fall 60 dB
    double breathDb = 0; // breath noise between notes, this far below the notes; 0 for none
    double humDb = 0; // mains hum, this far below the notes; 0 for none
    double fanDb = 0; // a fan's low noise, this far below the notes; 0 for none
    std::optional<int> clippedNote; // this note played loud and clipped at the others' peak
};

struct Performance {
    QString name; // unique among the performances
    QString score; // what is played, and what must be written
    QString soundfont; // the file of the harmonica played
    int tempo = 100; // the menu's tempo, in quarter notes a minute
    double playedTempo = 0; // the player's tempo at the start, the menu's when 0
    double drift = 0; // how far the player's tempo has moved by the end: 0.08 ends 8 % faster
    int semitones = 0; // the harmonica's key, from C (notation/harmonicakey.h)
    bool metronome = false; // the lengths taken on the metronome's grid, the clicks heard
    double gapMs = 0; // the silence a tongued note leaves before the next one
    Playing every; // how every note is played
    QList<std::pair<int, Playing>> notes; // how a note of the score is played instead
    Room room;
    double silenceSeconds = 0; // a performance of nothing: this long of the room alone
    QString knownMiss; // why the listening does not write it yet; empty when it does
};

// A note as played: its onset in ms from the start of the sound and its key as it sounds,
// settled, at A4 = 440 Hz.
struct PlayedNote {
    double onsetMs = 0;
    int key = 0;
};

} // namespace performances

Q_DECLARE_METATYPE(performances::Performance)

namespace performances {

// The table: every technique on the four harmonicas, tempos from 60 to 180, the player's own
// tempo, the harmonica keys, a room and a microphone's noise.
QList<Performance> table();

// The soundfonts the table plays, with whether each is installed.
QStringList soundfonts();

struct Rendered {
    std::vector<float> samples; // mono at sampleRate
    QList<PlayedNote> notes;
};

// The performance rendered, or nothing when its soundfont cannot be loaded.
std::optional<Rendered> render(const Performance &performance);

struct Heard {
    QList<notation::EntryStep> steps; // what the listening wrote
    QList<hearing::HeardNote> notes; // what the hearing heard
    int unplayable = 0;
};

// The sound heard and written as the listening does, with the performance's menu settings.
Heard hear(const hearing::AubioLibrary &aubio, const Performance &performance,
    const std::vector<float> &samples);

// The heard notes, for a failure's message: "key start-end ms, ...".
QString describe(const QList<hearing::HeardNote> &notes);

} // namespace performances
