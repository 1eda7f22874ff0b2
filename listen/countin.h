// The metronome while listening: a bar of four clicks counts in, then a click on every beat for
// as long as anyone would listen; the notes are taken on the grid of its beats, from the beat
// after the count-in.
#pragma once

#include "sound/timeline.h"

#include <QList>

namespace listen {

constexpr int countInBeats = 4;

struct MetronomeGrid {
    QList<sound::SoundEvent> clicks; // to play from now
    qint64 gridStartNs = 0; // std::chrono::steady_clock time of the beat after the count-in
};

MetronomeGrid listeningMetronome(int tempo, qint64 nowNs);

} // namespace listen
