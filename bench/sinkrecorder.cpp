#include "bench/sinkrecorder.h"

#include "bench/pulseclient.h"
#include "sound/steadyclock.h"

#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <pulse/pulseaudio.h>

namespace bench {

namespace {

constexpr int fragmentFrames = 64;
constexpr std::int64_t aroundFrames = SinkRecorder::sampleRate / 20;
// How far behind the sink a fragment may come for the recording to start with it.
constexpr double liveLatencyNs = 20e6;
constexpr std::size_t settlingFrames = SinkRecorder::sampleRate * 10;

} // namespace

double steadyNowNs()
{
    return double(sound::steadyNowNs());
}

SinkRecorder::SinkRecorder(Start start, const std::string &sink)
    : m_loop(pa_threaded_mainloop_new()), m_monitor(sink + ".monitor")
{
    // Room for four minutes, so that the loop's thread does not reallocate while it records.
    m_samples.reserve(std::size_t(sampleRate) * 240);
    m_context = connectContext(m_loop, "vintrope bench recorder");

    const pa_sample_spec format { PA_SAMPLE_FLOAT32LE, sampleRate, 1 };
    m_stream = newStream(m_context, m_loop, m_monitor.c_str(), format);
    pa_stream_set_read_callback(m_stream, &SinkRecorder::onRead, this);
    pa_stream_set_overflow_callback(m_stream, &SinkRecorder::onOverflow, this);
    pa_buffer_attr buffer {};
    buffer.maxlength = std::uint32_t(-1);
    buffer.fragsize = fragmentFrames * sizeof(float);
    const auto flags = pa_stream_flags_t(
        PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_INTERPOLATE_TIMING);
    waitForStream(m_loop, m_stream,
        pa_stream_connect_record(m_stream, m_monitor.c_str(), &buffer, flags),
        ("cannot record " + m_monitor).c_str());
    // An idle null sink renders up to two seconds ahead, and a new stream of its monitor first
    // gets what was left of that, half a second and more behind the sink, until the sink renders
    // for the short fragments asked for: the recording starts with the first fragment that is no
    // more than a few milliseconds behind. Then the latency the server reports for the new stream
    // still settles for some seconds (it moved by 3 ms here, while the fragments' arrivals did
    // not), so the recorder is ready once it has recorded for ten. Started now, it is ready with
    // that first fragment.
    if (!waitFor(
            m_loop,
            [this, start] {
                const std::lock_guard<std::mutex> lock(m_mutex);
                return start == Start::Now ? !m_played.empty() : m_samples.size() >= settlingFrames;
            },
            [this] { return !PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream)); }))
        qFatal("%s stopped: %s", m_monitor.c_str(), pa_strerror(pa_context_errno(m_context)));
    pa_threaded_mainloop_unlock(m_loop);
}

SinkRecorder::~SinkRecorder()
{
    pa_threaded_mainloop_stop(m_loop);
    pa_stream_disconnect(m_stream);
    pa_stream_unref(m_stream);
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    pa_threaded_mainloop_free(m_loop);
}

// Runs on the loop's thread as fragments arrive.
//
// When a fragment arrives, the stream's latency says how far the sink's playing position is
// ahead of the first sample of the fragment: for a monitor it is the source's buffer and the
// transport, less the sink's own buffer, and it is negative when the monitor hands samples over
// before the sink has played them, as a null sink does. So that sample was played at the
// fragment's arrival less the latency.
void SinkRecorder::onRead(pa_stream *stream, std::size_t, void *self)
{
    auto &recorder = *static_cast<SinkRecorder *>(self);
    while (pa_stream_readable_size(stream) > 0) {
        const void *data = nullptr;
        std::size_t bytes = 0;
        if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0)
            return;
        const double arrivedNs = steadyNowNs();
        pa_usec_t latencyUs = 0;
        int negative = 0;
        const bool timed = pa_stream_get_latency(stream, &latencyUs, &negative) == 0;
        const double latencyNs = (negative ? -1.0 : 1.0) * double(latencyUs) * 1000;
        {
            const std::lock_guard<std::mutex> lock(recorder.m_mutex);
            if (recorder.m_played.empty() && !(timed && latencyNs < liveLatencyNs)) {
                pa_stream_drop(stream);
                continue;
            }
            const std::size_t first = recorder.m_samples.size();
            if (timed)
                recorder.m_played.push_back({ std::int64_t(first), arrivedNs - latencyNs });
            const std::size_t frames = bytes / sizeof(float);
            if (data) {
                const auto *samples = static_cast<const float *>(data);
                recorder.m_samples.insert(recorder.m_samples.end(), samples, samples + frames);
            } else {
                recorder.m_samples.resize(first + frames);
                recorder.m_lost = true;
            }
        }
        pa_stream_drop(stream);
    }
    pa_threaded_mainloop_signal(recorder.m_loop, 0);
}

void SinkRecorder::onOverflow(pa_stream *, void *self)
{
    auto &recorder = *static_cast<SinkRecorder *>(self);
    const std::lock_guard<std::mutex> lock(recorder.m_mutex);
    recorder.m_lost = true;
}

std::vector<float> SinkRecorder::samples() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_lost)
        qFatal("the recording of %s lost samples", m_monitor.c_str());
    return m_samples;
}

// The null sink does not play at exactly 44.1 kHz of the steady clock: here it played about 0.2 %
// more frames a second (it counts the time it has played in whole microseconds per chunk, and
// its chunks are a few frames long), which over three minutes comes to 0.4 s. So a frame's time
// comes from the fragments within 50 ms of it, each carried to the frame at 44.1 kHz; their
// median evens out the jitter of the arrivals and of the latency's updates.
double SinkRecorder::playedAtNs(std::int64_t frame) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto byFrame = [](const Played &played, std::int64_t at) { return played.frame < at; };
    const auto from
        = std::lower_bound(m_played.begin(), m_played.end(), frame - aroundFrames, byFrame);
    const auto to = std::lower_bound(from, m_played.end(), frame + aroundFrames, byFrame);
    if (from == to)
        qFatal("the sound server gave no timing for frame %lld of the recording", qint64(frame));
    std::vector<double> estimates;
    for (auto played = from; played != to; ++played)
        estimates.push_back(played->ns + double(frame - played->frame) * 1e9 / sampleRate);
    const auto middle = estimates.begin() + std::ptrdiff_t(estimates.size() / 2);
    std::nth_element(estimates.begin(), middle, estimates.end());
    return *middle;
}

std::int64_t SinkRecorder::frameAtNs(double ns) const
{
    std::int64_t frame = 0;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto played = std::lower_bound(m_played.begin(), m_played.end(), ns,
            [](const Played &played, double at) { return played.ns < at; });
        if (played != m_played.end())
            frame = played->frame;
        else if (!m_played.empty())
            frame = m_played.back().frame;
    }
    // Two steps of Newton's method from the nearest fragment are well within a frame.
    for (int step = 0; step < 2; ++step)
        frame += std::llround((ns - playedAtNs(frame)) * sampleRate / 1e9);
    return frame;
}

} // namespace bench
