/*
 * Builds the metronome's click events from the tempo's eighth-note length, and merges them into a
 * score's timeline.
 */
#include "sound/metronome.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace sound {

QList<SoundEvent> metronomeClicks(int tempo, double fromMs, int beats)
{
    QList<SoundEvent> clicks;
    clicks.reserve(std::max(beats, 0));
    for (int beat = 0; beat < beats; ++beat)
        clicks.append({ fromMs + beat * 2 * eighthMs(tempo), SoundEvent::Kind::Click, 0, beat });
    return clicks;
}

QList<SoundEvent> withMetronomeClicks(const QList<SoundEvent> &events, int tempo)
{
    if (events.isEmpty())
        return events;
    // Beats counted as whole quarters, so that a score ending on a beat has no click there.
    const double quarterMs = 2 * eighthMs(tempo);
    // The 1e-9 keeps rounding noise from adding a click. An end at exactly 4 quarters gives 4
    // beats, 0 to 3; an end at 4.5 quarters gives 5.
    const int beats = int(std::ceil(events.constLast().atMs / quarterMs - 1e-9));
    const QList<SoundEvent> clicks = metronomeClicks(tempo, 0, beats);
    QList<SoundEvent> merged;
    merged.reserve(events.size() + clicks.size());
    // std::merge takes from the first range on ties, so the score's events come before a click at
    // the same time. Both lists must already be in time order.
    std::merge(events.begin(), events.end(), clicks.begin(), clicks.end(),
        std::back_inserter(merged),
        [](const SoundEvent &a, const SoundEvent &b) { return a.atMs < b.atMs; });
    return merged;
}

} // namespace sound
