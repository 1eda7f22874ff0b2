// The one timeline of the sound: the reader's notes become note-on and note-off events at a tempo
// and a harmonica key, and its rests the start and end of a silence. The same list drives live
// playback (play/playback.h) and the offline render (sound/offlinerender.h), so what a test hears
// is what the user hears.
#pragma once

#include "notation/scorereader.h"
#include "notation/tempo.h"

#include <QList>

namespace sound {

struct SoundEvent {
    // In this order: what ends comes before what starts at the same time. A rest sounds nothing;
    // its start and end are there to be followed and marked, and to make a score that ends in
    // a rest last to its end. A click is the metronome's (sound/metronome.h), on its own voice.
    enum class Kind { NoteOff, RestEnd, NoteOn, RestStart, Click };
    double atMs = 0;
    Kind kind = Kind::NoteOn;
    int key = 0; // MIDI note number that sounds, after transposition; 0 for a rest or a click
    // Index of the note, or of the rest, in the list the timeline was made from; of the beat for
    // a click.
    int note = 0;

    friend bool operator==(const SoundEvent &, const SoundEvent &) = default;
};

// How long an eighth note lasts at a tempo.
constexpr double eighthMs(int tempo)
{
    return 30000.0 / tempo;
}

// The notes and rests one after the other from time 0 in the order of the text
// (notation/steps.h), each as long as its eighths, every pitch moved by `semitones`; sorted by
// time, an end before a start at the same time.
QList<SoundEvent> timeline(const QList<notation::NoteEvent> &notes, int tempo, int semitones,
    const QList<notation::RestEvent> &rests = {});

} // namespace sound
