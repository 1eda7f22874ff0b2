#include "tests/support/pitchdetect.h"

#include <cmath>
#include <vector>

namespace pitchdetect {

double fundamentalHz(const float *samples, std::size_t count, int sampleRate)
{
    constexpr std::size_t window = 2048;
    constexpr double threshold = 0.15;
    const std::size_t minLag = std::size_t(sampleRate / 3000);
    const std::size_t maxLag = std::size_t(sampleRate / 60);
    if (count < window + maxLag + 2)
        return 0;
    // The difference of the signal with itself `lag` samples later, then normalised by its mean
    // over the smaller lags so that lag 0 does not win.
    std::vector<double> difference(maxLag + 2, 0.0);
    for (std::size_t lag = 1; lag < difference.size(); ++lag) {
        double sum = 0;
        for (std::size_t i = 0; i < window; ++i) {
            const double delta = double(samples[i]) - samples[i + lag];
            sum += delta * delta;
        }
        difference[lag] = sum;
    }
    std::vector<double> normalised(difference.size(), 1.0);
    double running = 0;
    for (std::size_t lag = 1; lag < difference.size(); ++lag) {
        running += difference[lag];
        normalised[lag] = running > 0 ? difference[lag] * double(lag) / running : 1.0;
    }
    for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
        if (normalised[lag] >= threshold)
            continue;
        while (lag + 1 <= maxLag && normalised[lag + 1] < normalised[lag])
            ++lag;
        // The minimum between samples, from the parabola through the three around it.
        const double before = normalised[lag - 1];
        const double at = normalised[lag];
        const double after = normalised[lag + 1];
        const double curvature = before - 2 * at + after;
        const double shift = curvature > 0 ? (before - after) / (2 * curvature) : 0;
        return sampleRate / (double(lag) + shift);
    }
    return 0;
}

double centsBetween(double hz, double reference)
{
    return 1200 * std::log2(hz / reference);
}

double equalTemperedHz(int midiNote)
{
    return 440 * std::pow(2.0, (midiNote - 69) / 12.0);
}

} // namespace pitchdetect
