// Records a null sink's monitor in this process, for the probes that time the sound: every
// sample the sink plays, and when the sink played it on the steady clock, the clock the probes
// take their own times from.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace bench {

// Now on the sound's steady clock (CLOCK_MONOTONIC, which the sound server's clock is too), in
// nanoseconds, as a double for the figures.
double steadyNowNs();

class SinkRecorder {
public:
    static constexpr int sampleRate = 44100;

    enum class Start { Settled, Now };

    // Starts recording the monitor of the sink `sink` of the server in PULSE_SERVER, mono at
    // 44.1 kHz in fragments of 64 frames, and returns once the recording's timing has settled,
    // after ten seconds, or with Start::Now once it records, for a probe that only needs the sink
    // to be listened to as the others listen to it. Stops the program with a message if it
    // cannot record.
    explicit SinkRecorder(Start start = Start::Settled, const std::string &sink = "null");
    ~SinkRecorder();
    SinkRecorder(const SinkRecorder &) = delete;
    SinkRecorder &operator=(const SinkRecorder &) = delete;

    // The samples recorded so far, from the first. Stops the program if any were lost.
    std::vector<float> samples() const;
    // When frame `frame` of the recording was played at the sink, in steady-clock nanoseconds.
    double playedAtNs(std::int64_t frame) const;
    // The frame of the recording that the sink played at `ns` on the steady clock.
    std::int64_t frameAtNs(double ns) const;

private:
    static void onRead(pa_stream *stream, std::size_t bytes, void *self);
    static void onOverflow(pa_stream *stream, void *self);

    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
    mutable std::mutex m_mutex;
    std::vector<float> m_samples;
    // For each fragment, when its first frame was played.
    struct Played {
        std::int64_t frame;
        double ns;
    };
    std::vector<Played> m_played;
    bool m_lost = false;
    std::string m_monitor;
};

} // namespace bench
