/*
 * Implements ToneStream over libpulse. The constructor connects a context and a stereo float
 * playback stream, asks for a target buffer of bufferMs, keeps what the server granted, and then
 * releases the loop's lock that the calls before it leave held. After that, onWrite runs on the
 * loop's thread, filling each request with silence or a cosine according to the atomic flag that
 * setSounding sets from any thread.
 */
#include "bench/tonestream.h"

#include "bench/pulseclient.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <pulse/pulseaudio.h>

namespace bench {

namespace {

constexpr int sampleRate = 44100;
constexpr int channels = 2;
// C5, the pitch of hole 4 blow.
constexpr double toneHz = 523.25;
constexpr float loudness = 0.25f;

// Converts bytes of interleaved float frames, 8 bytes a frame, to milliseconds: 3528 bytes are 441
// frames, 10 ms.
double framesToMs(std::uint32_t bytes)
{
    return double(bytes) / (channels * sizeof(float)) * 1000 / sampleRate;
}

} // namespace

ToneStream::ToneStream(double bufferMs) : m_loop(pa_threaded_mainloop_new())
{
    m_context = connectContext(m_loop, "vintrope bench tone");
    const pa_sample_spec format { PA_SAMPLE_FLOAT32LE, sampleRate, channels };
    m_stream = newStream(m_context, m_loop, name, format);
    pa_stream_set_write_callback(m_stream, &ToneStream::onWrite, this);
    // The lambda captures nothing, so it converts to the plain function pointer libpulse takes; it
    // runs on the loop's thread, hence the atomic counter.
    pa_stream_set_underflow_callback(
        m_stream, [](pa_stream *, void *self) { ++static_cast<ToneStream *>(self)->m_underflows; },
        this);
    pa_buffer_attr buffer {};
    // The value (uint32_t)-1 leaves a field to the server; only tlength is asked for.
    buffer.maxlength = std::uint32_t(-1);
    // For example, 20 ms gives lround(882) = 882 frames, times 8 bytes = 7056 bytes.
    buffer.tlength
        = std::uint32_t(std::lround(bufferMs * sampleRate / 1000)) * channels * sizeof(float);
    buffer.prebuf = std::uint32_t(-1);
    buffer.minreq = std::uint32_t(-1);
    waitForStream(m_loop, m_stream,
        pa_stream_connect_playback(
            m_stream, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr),
        "cannot play a tone");
    // The server may grant other sizes than asked, so targetMs and requestMs report the granted
    // tlength and minreq.
    const pa_buffer_attr *granted = pa_stream_get_buffer_attr(m_stream);
    m_targetMs = framesToMs(granted->tlength);
    m_requestMs = framesToMs(granted->minreq);
    pa_threaded_mainloop_unlock(m_loop);
}

ToneStream::~ToneStream()
{
    // The loop's thread is stopped first, so no callback touches the stream while it is
    // disconnected and freed.
    pa_threaded_mainloop_stop(m_loop);
    pa_stream_disconnect(m_stream);
    pa_stream_unref(m_stream);
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    pa_threaded_mainloop_free(m_loop);
}

// Runs on the loop's thread whenever the server has room for more: fills all of that room, in
// as many blocks as libpulse hands out.
void ToneStream::onWrite(pa_stream *stream, std::size_t bytes, void *self)
{
    auto &tone = *static_cast<ToneStream *>(self);
    // The flag is read once per callback, so a switch shows from the next request on.
    const bool sounding = tone.m_sounding;
    constexpr double step = 2 * std::numbers::pi * toneHz / sampleRate;
    while (bytes > 0) {
        void *data = nullptr;
        std::size_t block = bytes;
        // A failed begin_write or an empty buffer ends the callback without writing.
        if (pa_stream_begin_write(stream, &data, &block) < 0 || !data || block == 0)
            return;
        auto *samples = static_cast<float *>(data);
        const std::size_t frames = block / (channels * sizeof(float));
        // A block smaller than one frame is handed back unwritten.
        if (frames == 0) {
            pa_stream_cancel_write(stream);
            return;
        }
        for (std::size_t frame = 0; frame < frames; ++frame) {
            // A tone starts at its peak, so that its first frame is not silent.
            const float sample = sounding ? loudness * float(std::cos(tone.m_phase)) : 0.0f;
            // Silence resets the phase to zero, so each tone starts again at the cosine's peak;
            // fmod keeps the phase within one turn.
            tone.m_phase = sounding ? std::fmod(tone.m_phase + step, 2 * std::numbers::pi) : 0;
            for (int channel = 0; channel < channels; ++channel)
                samples[frame * channels + std::size_t(channel)] = sample;
        }
        const std::size_t written = frames * channels * sizeof(float);
        pa_stream_write(stream, data, written, nullptr, 0, PA_SEEK_RELATIVE);
        // The min keeps the unsigned count from wrapping if a block was larger than asked.
        bytes -= std::min(bytes, written);
    }
}

} // namespace bench
