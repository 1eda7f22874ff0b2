#include "sound/timeline.h"

namespace sound {

QList<SoundEvent> timeline(const QList<notation::NoteEvent> &notes, int tempo, int semitones)
{
    QList<SoundEvent> events;
    events.reserve(notes.size() * 2);
    int startEighth = 0;
    for (int i = 0; i < notes.size(); ++i) {
        const notation::NoteEvent &note = notes[i];
        const int key = note.pitch + semitones;
        // Appended in time order: each note's end is the next one's start, its off comes first.
        events.append({ startEighth * eighthMs(tempo), SoundEvent::Kind::NoteOn, key, i });
        startEighth += note.eighths;
        events.append({ startEighth * eighthMs(tempo), SoundEvent::Kind::NoteOff, key, i });
    }
    return events;
}

} // namespace sound
