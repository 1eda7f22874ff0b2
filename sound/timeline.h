// The one timeline of the sound: the reader's notes become note-on and note-off events at a tempo
// and a harmonica key. The same list drives live playback (play/playback.h) and the offline
// render (sound/offlinerender.h), so what a test hears is what the user hears.
#pragma once

#include "notation/scorereader.h"

#include <QList>

namespace sound {

struct SoundEvent {
    enum class Kind { NoteOff, NoteOn }; // in this order: a note ends before the next one starts
    double atMs = 0;
    Kind kind = Kind::NoteOn;
    int key = 0; // MIDI note number that sounds, after transposition
    int note = 0; // index of the note in the list the timeline was made from

    friend bool operator==(const SoundEvent &, const SoundEvent &) = default;
};

// Quarter notes per minute.
constexpr int slowestTempo = 30;
constexpr int fastestTempo = 300;
constexpr int startTempo = 100;

// How long an eighth note lasts at a tempo.
constexpr double eighthMs(int tempo)
{
    return 30000.0 / tempo;
}

// The notes one after the other from time 0, each as long as its eighths, every pitch moved by
// `semitones`; sorted by time, a note-off before a note-on at the same time.
QList<SoundEvent> timeline(const QList<notation::NoteEvent> &notes, int tempo, int semitones);

} // namespace sound
