// Timing a benchmark case against its floor in turns, and the median of a case's samples.
#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace bench {

// The median of samples, 0 of none.
inline double median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    const auto middle = samples.begin() + qsizetype(samples.size()) / 2;
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
}

// Nanoseconds that work takes.
template<typename Work>
double timed(Work work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed());
}

// Times a measured case and its floor in turns, the order switching every iteration, so that a
// slow spell of the machine falls on both alike. report() sets the median of each as the counters
// "measured" and "floor", in nanoseconds per unit of work; bench/run divides one by the other.
class PairedTimes {
public:
    PairedTimes(benchmark::State &state, int unitsPerSample)
        : m_state(state), m_units(unitsPerSample)
    {
    }
    void report()
    {
        m_state.counters["measured"] = median(m_measured) / m_units;
        m_state.counters["floor"] = median(m_floor) / m_units;
    }

    template<typename Measured, typename Floor>
    void sample(Measured measured, Floor floor)
    {
        if (m_measured.size() % 2 == 0) {
            m_measured.push_back(timed(measured));
            m_floor.push_back(timed(floor));
        } else {
            m_floor.push_back(timed(floor));
            m_measured.push_back(timed(measured));
        }
        m_state.SetIterationTime((m_measured.back() + m_floor.back()) / 1e9);
    }

private:
    benchmark::State &m_state;
    const int m_units;
    std::vector<double> m_measured;
    std::vector<double> m_floor;
};

} // namespace bench
