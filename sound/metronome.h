// The metronome: a click on every quarter note at a tempo, as timeline events (sound/timeline.h)
// that the synth sounds on its click voice, live and offline alike.
#pragma once

#include "sound/timeline.h"

#include <QList>

namespace sound {

// `beats` clicks a quarter note apart at `tempo`, the first at `fromMs`; beat i is numbered i.
QList<SoundEvent> metronomeClicks(int tempo, double fromMs, int beats);

// A score's timeline from time 0 with a click on every beat that starts before its end, merged
// in time order; at the same time, the score's events come first.
QList<SoundEvent> withMetronomeClicks(const QList<SoundEvent> &events, int tempo);

} // namespace sound
