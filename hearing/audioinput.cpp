/*
 * Records one channel of float samples from the PulseAudio server into the input's ring and
 * reports each piece through the arrived event. open() connects, then waits on the server's
 * threaded loop until the record stream is ready or has ended; the state callbacks run on that
 * loop and signal it so the wait wakes. m_ready, m_ended, m_stream and m_watching are changed only
 * under PulseLock or from the loop's callbacks. A failure is reported once: before readiness
 * through open()'s result, afterwards through the failed event.
 */
#include "hearing/audioinput.h"

#include "sound/pulselibrary.h"

#include <vector>

namespace hearing {

namespace {

// How long opening waits for the server and the stream.
constexpr qint64 openWaitNs = 3'000'000'000;
// One float per frame, so fragsize below is fragmentFrames floats in bytes.
constexpr std::size_t frameBytes = sizeof(float);

QString unreachable()
{
    return QStringLiteral("サウンドサーバーに接続できません (PulseAudio)");
}

} // namespace

AudioInput::AudioInput(std::shared_ptr<sound::PulseServer> server, Events events)
    : m_server(std::move(server)), m_pulse(m_server->pulse()), m_events(std::move(events))
{
}

AudioInput::Opened AudioInput::open(std::shared_ptr<sound::PulseServer> server, Events events)
{
    // The input is on the heap before the watch is set, so the raw pointer the watch keeps stays
    // valid; on failure the unique_ptr destroys it on return, and the destructor unwatches and
    // releases the stream.
    std::unique_ptr<AudioInput> input(new AudioInput(std::move(server), std::move(events)));
    const sound::PulseServer &shared = *input->m_server;
    // Held across watch, connect and wait, so no callback sees the input before the watch and
    // flags are set.
    const sound::PulseLock lock(shared);
    input->m_watch = input->m_server->watch([input = input.get()] { input->onServerState(); });
    input->m_watching = true;
    input->m_server->connect();
    // Called once by hand: the shared server may already be Ready, and then no state change would
    // start the stream.
    input->onServerState();
    const bool settled = input->m_pulse.waitOnLoop(
        shared.loop(), openWaitNs, [&input] { return input->m_ready || input->m_ended; });
    // m_ended is checked too, since the stream can become ready and then fail before the wait
    // returns.
    if (input->m_ready && !input->m_ended)
        return { std::move(input), QString() };
    // When the wait gave up, the reason says the server did not answer; otherwise it is what
    // fail() recorded.
    const QString reason
        = settled ? input->m_reason : QStringLiteral("サウンドサーバーが応答しません");
    return { nullptr, reason };
}

AudioInput::~AudioInput()
{
    const sound::PulseLock lock(*m_server);
    end();
}

void AudioInput::stop()
{
    const sound::PulseLock lock(*m_server);
    // Set first, so onServerState starts no new stream and a later fail() stays silent.
    m_ended = true;
    end();
}

void AudioInput::end()
{
    // m_watching keeps the watch from being removed twice when stop() is followed by the
    // destructor.
    if (m_watching)
        m_server->unwatch(m_watch);
    m_watching = false;
    // The context stays with the shared server; release() is handed a null one, so only the stream
    // goes.
    pa_context *noContext = nullptr;
    m_pulse.release(m_stream, noContext);
}

void AudioInput::fail(const QString &sentence, const QString &cause)
{
    // Only the first failure counts; later ones, and any after stop(), are dropped.
    if (m_ended)
        return;
    m_ended = true;
    const QString reason = cause.isEmpty() ? sentence : sentence + u'\n' + cause;
    m_reason = reason;
    // Before the stream was ready, opening reports the reason itself.
    if (m_ready && m_events.failed)
        m_events.failed(reason);
}

void AudioInput::onServerState()
{
    // Opening may be waiting for the connection.
    m_pulse.pa_threaded_mainloop_signal(m_server->loop(), 0);
    switch (m_server->state()) {
    case sound::PulseServer::State::Ready:
        // m_stream keeps a second stream from starting when Ready is reported again; m_ended keeps
        // a stopped input from restarting.
        if (!m_stream && !m_ended)
            startStream();
        break;
    case sound::PulseServer::State::Failed:
        // m_ready tells a lost connection from one never made.
        fail(m_ready ? QStringLiteral("サウンドサーバーとの接続が切れました") : unreachable(),
            m_server->cause());
        break;
    case sound::PulseServer::State::Connecting:
        break;
    }
}

void AudioInput::startStream()
{
    const pa_sample_spec format { PA_SAMPLE_FLOAT32NE, sampleRate, 1 };
    pa_context *context = m_server->context();
    m_stream = m_pulse.pa_stream_new(context, "Listening", &format, nullptr);
    if (!m_stream) {
        fail(QStringLiteral("音声の入力を始められません"));
        return;
    }
    // Small fragments, and the source's latency adjusted to them, so that a block reaches the
    // hearing a few milliseconds after it was played.
    pa_buffer_attr buffer;
    // -1 lets the server choose; tlength, prebuf and minreq apply only to playback, and maxlength
    // is left to the server.
    buffer.maxlength = std::uint32_t(-1);
    buffer.tlength = std::uint32_t(-1);
    buffer.prebuf = std::uint32_t(-1);
    buffer.minreq = std::uint32_t(-1);
    buffer.fragsize = std::uint32_t(fragmentFrames * frameBytes);
    // Both callbacks get this as userdata, so end() must release the stream before the input is
    // destroyed.
    m_pulse.pa_stream_set_state_callback(m_stream, &AudioInput::onStreamState, this);
    m_pulse.pa_stream_set_read_callback(m_stream, &AudioInput::onReadable, this);
    // A null device records from the server's default source; a negative result is an immediate
    // failure, later ones arrive in onStreamState.
    if (m_pulse.pa_stream_connect_record(m_stream, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY) < 0)
        fail(QStringLiteral("マイクがありません (入力の機器が見つかりません)"),
            m_pulse.failureOf(context));
}

void AudioInput::onStreamState(pa_stream *stream, void *self)
{
    auto *input = static_cast<AudioInput *>(self);
    // Signalled first, as in onServerState, so open()'s wait rechecks its flags.
    input->m_pulse.pa_threaded_mainloop_signal(input->m_server->loop(), 0);
    switch (input->m_pulse.pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        input->m_ready = true;
        break;
    case PA_STREAM_FAILED:
        // Before readiness a failed stream is reported as no input device; after it, as the input
        // having stopped.
        input->fail(input->m_ready
                ? QStringLiteral("マイクの入力が止まりました")
                : QStringLiteral("マイクがありません (入力の機器が見つかりません)"),
            input->m_pulse.failureOf(input->m_server->context()));
        break;
    case PA_STREAM_TERMINATED:
        input->fail(QStringLiteral("マイクの入力が止まりました"));
        break;
    default:
        break;
    }
}

// Drains every fragment available; each peek that returns bytes, a hole included, is followed by
// pa_stream_drop.
void AudioInput::onReadable(pa_stream *stream, std::size_t, void *self)
{
    auto *input = static_cast<AudioInput *>(self);
    const sound::PulseLibrary &pa = input->m_pulse;
    const void *data = nullptr;
    std::size_t bytes = 0;
    // A stopped or failed input leaves the rest of the data unread.
    while (!input->m_ended && pa.pa_stream_peek(stream, &data, &bytes) == 0 && bytes > 0) {
        // For example, 1024 bytes make 256 frames.
        const std::size_t frames = bytes / frameBytes;
        if (data) {
            input->m_ring.write(static_cast<const float *>(data), frames);
        } else {
            // A hole in the recording: heard as silence, so the frames keep their count.
            static const std::vector<float> silence(4096);
            for (std::size_t done = 0; done < frames;) {
                const std::size_t piece = std::min(frames - done, silence.size());
                input->m_ring.write(silence.data(), piece);
                done += piece;
            }
        }
        pa.pa_stream_drop(stream);
        // Called once per piece, with the frame count just written to the ring.
        input->m_events.arrived(int(frames));
    }
}

} // namespace hearing
