#include "bench/soundlatency.h"

#include "bench/eventwait.h"
#include "bench/sinkrecorder.h"

#include <algorithm>

namespace bench {

namespace {

// A note of the click sound lasts an eighth at the starting tempo (300 ms) and its release about
// 90 ms more: a strike every 1.2 s leaves the sink silent for most of a second before the next.
constexpr int quietMs = 700;
constexpr int listenMs = 500;
// How long before each strike the recording must be silent.
constexpr double silentBeforeMs = 300;

} // namespace

std::vector<double> soundLatenciesMs(
    SinkRecorder &recorder, int count, const std::function<double()> &strike)
{
    std::vector<double> strikesNs;
    for (int i = 0; i < count; ++i) {
        runEventsFor(quietMs);
        strikesNs.push_back(strike());
        runEventsFor(listenMs);
    }
    // The recording's clock is settled once it has every fragment.
    const std::vector<float> samples = recorder.samples();
    std::vector<double> latencies;
    for (const double strikeNs : strikesNs) {
        const auto from
            = std::max<std::int64_t>(0, recorder.frameAtNs(strikeNs - silentBeforeMs * 1e6));
        const auto sounding = std::find_if(
            samples.begin() + from, samples.end(), [](float sample) { return sample != 0; });
        if (sounding == samples.end())
            qFatal("nothing was heard after a note was struck");
        const double latencyMs = (recorder.playedAtNs(sounding - samples.begin()) - strikeNs) / 1e6;
        if (latencyMs < 0)
            qFatal("the sink was not silent before a note was struck");
        latencies.push_back(latencyMs);
    }
    return latencies;
}

} // namespace bench
