#include "listen/countin.h"

#include "sound/metronome.h"

namespace listen {

namespace {
// Clicks are queued for half an hour of listening at once, so they stay on one grid however busy
// the window is.
constexpr int listeningMinutes = 30;
} // namespace

MetronomeGrid listeningMetronome(int tempo, qint64 nowNs)
{
    const double beatNs = 60e9 / tempo;
    return { sound::metronomeClicks(tempo, 0, countInBeats + tempo * listeningMinutes),
        nowNs + qint64(countInBeats * beatNs) };
}

} // namespace listen
