// Times notes from the moment they are asked for to their first sample at the sink, for the
// probe of the chart's click sound and for its floor, so that both are measured alike.
#pragma once

#include <functional>
#include <vector>

namespace bench {

class SinkRecorder;

// Strikes `count` notes, each after a silence, with the application's events running meanwhile.
// `strike` starts one note, which must end by itself within a few hundred milliseconds, and
// returns when it was asked for, in steady-clock nanoseconds. Gives for each note the
// milliseconds from then to the first sample that is not silent in `recorder`'s recording. Stops
// the program if the sink was not silent before a note or nothing was heard after it.
std::vector<double> soundLatenciesMs(
    SinkRecorder &recorder, int count, const std::function<double()> &strike);

} // namespace bench
