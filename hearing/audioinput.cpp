#include "hearing/audioinput.h"

#include "sound/pulselibrary.h"

#include <vector>

namespace sound {

namespace {

// How long opening waits for the server and the stream.
constexpr qint64 openWaitNs = 3'000'000'000;
constexpr std::size_t frameBytes = sizeof(float);

QString unreachable()
{
    return QStringLiteral("サウンドサーバーに接続できません (PulseAudio)");
}

} // namespace

AudioInput::AudioInput(const PulseLibrary &pulse, Events events)
    : m_pulse(pulse), m_events(std::move(events))
{
}

AudioInput::Opened AudioInput::open(const PulseLibrary &pulse, Events events)
{
    std::unique_ptr<AudioInput> input(new AudioInput(pulse, std::move(events)));
    input->m_loop = pulse.pa_threaded_mainloop_new();
    if (!input->m_loop)
        return { nullptr, QStringLiteral("音声の入力を始められません") };
    pulse.pa_threaded_mainloop_lock(input->m_loop);
    input->connect();
    pulse.pa_threaded_mainloop_unlock(input->m_loop);
    if (pulse.pa_threaded_mainloop_start(input->m_loop) < 0)
        return { nullptr, QStringLiteral("音声の入力を始められません") };
    pulse.pa_threaded_mainloop_lock(input->m_loop);
    const bool settled = pulse.waitOnLoop(
        input->m_loop, openWaitNs, [&input] { return input->m_ready || input->m_ended; });
    const bool ready = input->m_ready && !input->m_ended;
    const QString reason = input->m_reason;
    pulse.pa_threaded_mainloop_unlock(input->m_loop);
    if (ready)
        return { std::move(input), QString() };
    if (settled)
        return { nullptr, reason };
    return { nullptr, QStringLiteral("サウンドサーバーが応答しません") };
}

AudioInput::~AudioInput()
{
    if (m_loop)
        m_pulse.pa_threaded_mainloop_stop(m_loop);
    m_pulse.release(m_stream, m_context);
    if (m_loop)
        m_pulse.pa_threaded_mainloop_free(m_loop);
}

void AudioInput::stop(const std::function<void()> &last)
{
    m_pulse.pa_threaded_mainloop_lock(m_loop);
    if (!m_ended && last)
        last();
    m_ended = true;
    m_pulse.release(m_stream, m_context);
    m_pulse.pa_threaded_mainloop_unlock(m_loop);
}

void AudioInput::connect()
{
    m_context = m_pulse.pa_context_new(m_pulse.pa_threaded_mainloop_get_api(m_loop), "Vintrope");
    if (!m_context) {
        fail(unreachable());
        return;
    }
    m_pulse.pa_context_set_state_callback(m_context, &AudioInput::onContextState, this);
    if (m_pulse.pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        fail(unreachable(), m_pulse.failureOf(m_context));
}

void AudioInput::fail(const QString &sentence, const QString &cause)
{
    if (m_ended)
        return;
    m_ended = true;
    const QString reason = cause.isEmpty() ? sentence : sentence + u'\n' + cause;
    m_reason = reason;
    // Before the stream was ready, opening reports the reason itself.
    if (m_ready && m_events.failed)
        m_events.failed(reason);
}

void AudioInput::onContextState(pa_context *context, void *self)
{
    auto *input = static_cast<AudioInput *>(self);
    // Opening may be waiting for the connection.
    input->m_pulse.pa_threaded_mainloop_signal(input->m_loop, 0);
    switch (input->m_pulse.pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        input->startStream();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        input->fail(
            input->m_ready ? QStringLiteral("サウンドサーバーとの接続が切れました") : unreachable(),
            input->m_pulse.failureOf(context));
        break;
    default:
        break;
    }
}

void AudioInput::startStream()
{
    const pa_sample_spec format { PA_SAMPLE_FLOAT32NE, sampleRate, 1 };
    m_stream = m_pulse.pa_stream_new(m_context, "Listening", &format, nullptr);
    if (!m_stream) {
        fail(QStringLiteral("音声の入力を始められません"));
        return;
    }
    // Small fragments, and the source's latency adjusted to them, so that a block reaches the
    // hearing a few milliseconds after it was played.
    pa_buffer_attr buffer;
    buffer.maxlength = std::uint32_t(-1);
    buffer.tlength = std::uint32_t(-1);
    buffer.prebuf = std::uint32_t(-1);
    buffer.minreq = std::uint32_t(-1);
    buffer.fragsize = std::uint32_t(fragmentFrames * frameBytes);
    m_pulse.pa_stream_set_state_callback(m_stream, &AudioInput::onStreamState, this);
    m_pulse.pa_stream_set_read_callback(m_stream, &AudioInput::onReadable, this);
    if (m_pulse.pa_stream_connect_record(m_stream, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY) < 0)
        fail(QStringLiteral("マイクがありません (入力の機器が見つかりません)"),
            m_pulse.failureOf(m_context));
}

void AudioInput::onStreamState(pa_stream *stream, void *self)
{
    auto *input = static_cast<AudioInput *>(self);
    input->m_pulse.pa_threaded_mainloop_signal(input->m_loop, 0);
    switch (input->m_pulse.pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        input->m_ready = true;
        break;
    case PA_STREAM_FAILED:
        input->fail(input->m_ready
                ? QStringLiteral("マイクの入力が止まりました")
                : QStringLiteral("マイクがありません (入力の機器が見つかりません)"),
            input->m_pulse.failureOf(input->m_context));
        break;
    case PA_STREAM_TERMINATED:
        input->fail(QStringLiteral("マイクの入力が止まりました"));
        break;
    default:
        break;
    }
}

void AudioInput::onReadable(pa_stream *stream, std::size_t, void *self)
{
    auto *input = static_cast<AudioInput *>(self);
    const PulseLibrary &pa = input->m_pulse;
    const void *data = nullptr;
    std::size_t bytes = 0;
    while (!input->m_ended && pa.pa_stream_peek(stream, &data, &bytes) == 0 && bytes > 0) {
        const int frames = int(bytes / frameBytes);
        if (data) {
            input->m_events.samples(static_cast<const float *>(data), frames);
        } else {
            // A hole in the recording: heard as silence, so the frames keep their count.
            static const std::vector<float> silence(4096);
            for (int done = 0; done < frames;) {
                const int piece = std::min(frames - done, int(silence.size()));
                input->m_events.samples(silence.data(), piece);
                done += piece;
            }
        }
        pa.pa_stream_drop(stream);
    }
}

} // namespace sound
