/*
 * Walks notes and rests in text order through notation::forEachStep, giving each step a start and
 * an end event. A running count of eighths times them, so steps lie end to end from 0 and the list
 * is sorted as built.
 */
#include "sound/timeline.h"

#include "notation/steps.h"

namespace sound {

QList<SoundEvent> timeline(const QList<notation::NoteEvent> &notes, int tempo, int semitones,
    const QList<notation::RestEvent> &rests)
{
    QList<SoundEvent> events;
    events.reserve((notes.size() + rests.size()) * 2);
    int startEighth = 0;
    // Appended in time order: each step's end is the next one's start, its end comes first.
    const auto append
        = [&](SoundEvent::Kind on, SoundEvent::Kind off, int key, qsizetype index, int eighths) {
              // At tempo 120 an eighth lasts 250 ms, so a step starting at eighth 4 begins at 1000
              // ms.
              events.append({ startEighth * eighthMs(tempo), on, key, int(index) });
              startEighth += eighths;
              events.append({ startEighth * eighthMs(tempo), off, key, int(index) });
          };
    notation::forEachStep(
        notes, rests,
        [&](qsizetype i) {
            append(SoundEvent::Kind::NoteOn, SoundEvent::Kind::NoteOff, notes[i].pitch + semitones,
                i, notes[i].eighths);
        },
        [&](qsizetype i) {
            append(SoundEvent::Kind::RestStart, SoundEvent::Kind::RestEnd, 0, i, rests[i].eighths);
        });
    return events;
}

} // namespace sound
