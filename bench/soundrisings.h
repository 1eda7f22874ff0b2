// Where sounds rise out of silence in a recording, for the probes whose sounds each come after a
// quiet spell: the first sample above a threshold after at least a given time below it.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace bench {

// The first frame of each sound in `samples`, mono at 44.1 kHz, that follows at least `quietMs`
// of samples below 0.01.
inline std::vector<std::int64_t> soundRisings(const std::vector<float> &samples, double quietMs)
{
    constexpr float threshold = 0.01f;
    const auto quietFrames = std::int64_t(quietMs * 44100 / 1000);
    std::vector<std::int64_t> found;
    std::int64_t quiet = quietFrames;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) < threshold) {
            ++quiet;
            continue;
        }
        if (quiet >= quietFrames)
            found.push_back(std::int64_t(i));
        quiet = 0;
    }
    return found;
}

} // namespace bench
