#include "sound/audiooutput.h"

#include "sound/pulselibrary.h"
#include "sound/steadyclock.h"
#include "sound/synth.h"

#include <algorithm>
#include <sys/eventfd.h>
#include <unistd.h>

namespace sound {

namespace {

// The server asks for more every 10 ms of sound played; this long without asking, while the
// stream plays, means it has stopped.
constexpr qint64 stallNs = 500'000'000;
// A server that has gone is tried again at most this often.
constexpr qint64 retryNs = 3'000'000'000;
// How long opening waits for the first connection.
constexpr qint64 openWaitNs = 3'000'000'000;
// Silence rendered beyond the buffer before the stream rests.
constexpr qint64 restAfterFrames = AudioOutput::bufferFrames + Synth::sampleRate;
constexpr std::size_t frameBytes = sizeof(float);

} // namespace

AudioOutput::AudioOutput(Synth &synth, std::shared_ptr<PulseServer> server)
    : m_synth(synth), m_server(std::move(server)), m_pulse(m_server->pulse()), m_scheduler(synth)
{
}

AudioOutput::Opened AudioOutput::open(
    Synth &synth, const QByteArray &pulseLibrary, std::function<void()> changed)
{
    PulseServer::Opened opened = PulseServer::open(pulseLibrary);
    if (!opened.server) {
        if (opened.reason.isEmpty())
            return { nullptr, QStringLiteral("音声の出力を始められません") };
        return { nullptr, opened.reason };
    }
    std::unique_ptr<AudioOutput> output(new AudioOutput(synth, std::move(opened.server)));
    const PulseLibrary &pa = output->m_pulse;
    PulseServer &server = *output->m_server;
    output->m_changed = std::move(changed);
    output->m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (output->m_wakeFd < 0)
        return { nullptr, QStringLiteral("音声の出力を始められません") };
    {
        const PulseLock lock(server);
        pa_mainloop_api *api = pa.pa_threaded_mainloop_get_api(server.loop());
        output->m_wakeEvent = api->io_new(
            api, output->m_wakeFd, PA_IO_EVENT_INPUT, &AudioOutput::onWake, output.get());
        output->m_watch = server.watch([output = output.get()] { output->onServerState(); });
        output->m_watching = true;
        output->connect();
        // The loading thread waits here, so that a server that answers is ready before the
        // first note; one that does not is tried again at the next sound.
        pa.waitOnLoop(server.loop(), openWaitNs,
            [&output] { return output->m_ready || output->m_attemptEnded; });
    }
    QString reason = output->problem();
    return { std::move(output), std::move(reason) };
}

AudioOutput::~AudioOutput()
{
    {
        // Once the lock is held no callback of the output runs, and after it none is called.
        const PulseLock lock(*m_server);
        if (m_watching)
            m_server->unwatch(m_watch);
        release();
        if (m_wakeEvent)
            m_pulse.pa_threaded_mainloop_get_api(m_server->loop())->io_free(m_wakeEvent);
    }
    if (m_wakeFd >= 0)
        close(m_wakeFd);
}

void AudioOutput::play(const QList<SoundEvent> &events)
{
    m_scheduler.play(events);
    wake();
}

void AudioOutput::playNext(const QList<SoundEvent> &events)
{
    m_scheduler.playNext(events);
    wake();
}

void AudioOutput::silence()
{
    m_scheduler.silence();
    wake();
}

QString AudioOutput::problem() const
{
    if (!m_ready) {
        QString reason = m_failure == Failure::Lost
            ? QStringLiteral("音声の出力が止まりました (サーバーとの接続が切れました)")
            : QStringLiteral("音声の出力先がありません (PulseAudio に接続できません)");
        const std::lock_guard lock(m_causeMutex);
        if (!m_cause.isEmpty())
            reason += u'\n' + m_cause;
        return reason;
    }
    if (!m_corked && steadyNowNs() - m_lastWriteNs > stallNs)
        return QStringLiteral("音声の出力が止まりました (サーバーが応答しません)");
    return QString();
}

void AudioOutput::retry()
{
    m_retryAsked = true;
    wake();
}

void AudioOutput::wake()
{
    // The audio thread takes what was queued when it sees this; the caller never waits for it.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(m_wakeFd, &one, sizeof one);
}

void AudioOutput::onWake(pa_mainloop_api *, pa_io_event *, int fd, pa_io_event_flags_t, void *self)
{
    auto *output = static_cast<AudioOutput *>(self);
    std::uint64_t count;
    [[maybe_unused]] const ssize_t read = ::read(fd, &count, sizeof count);
    const bool queued = output->m_scheduler.takeQueued();
    const bool retryAsked = output->m_retryAsked.exchange(false);
    if (output->m_ready) {
        // Events that follow what plays are rendered in turn; a stream that has rested since
        // starts again from the server's read position.
        if (queued || (output->m_corked && !output->m_scheduler.isIdle()))
            output->rewrite();
    } else if (queued || retryAsked) {
        output->retryIfDue();
    }
}

void AudioOutput::connect()
{
    release();
    m_attemptNs = steadyNowNs();
    m_attemptEnded = false;
    m_server->connect();
    onServerState();
}

void AudioOutput::release()
{
    m_ready = false;
    pa_context *noContext = nullptr;
    m_pulse.release(m_stream, noContext);
}

void AudioOutput::retryIfDue()
{
    if (steadyNowNs() - m_attemptNs >= retryNs)
        connect();
}

void AudioOutput::onServerState()
{
    // Opening may be waiting for the connection.
    m_pulse.pa_threaded_mainloop_signal(m_server->loop(), 0);
    switch (m_server->state()) {
    case PulseServer::State::Ready:
        if (m_stream) {
            const pa_stream_state_t state = m_pulse.pa_stream_get_state(m_stream);
            if (state != PA_STREAM_FAILED && state != PA_STREAM_TERMINATED)
                return;
            // A stream of a context that has gone: the new context plays a new one.
            release();
        }
        startStream();
        break;
    case PulseServer::State::Failed:
        lose(m_server->cause());
        break;
    case PulseServer::State::Connecting:
        break;
    }
}

void AudioOutput::startStream()
{
    const pa_sample_spec format { PA_SAMPLE_FLOAT32NE, Synth::sampleRate, 1 };
    pa_context *context = m_server->context();
    m_stream = m_pulse.pa_stream_new(context, "Harmonica", &format, nullptr);
    if (!m_stream) {
        lose(m_pulse.failureOf(context));
        return;
    }
    // No prebuffering: the stream plays from the first frame written, and a late write never
    // stops it. The server asks for more every 10 ms.
    pa_buffer_attr buffer;
    buffer.maxlength = std::uint32_t(-1);
    buffer.tlength = std::uint32_t(bufferFrames * frameBytes);
    buffer.prebuf = 0;
    buffer.minreq = std::uint32_t(Synth::sampleRate / 100 * frameBytes);
    buffer.fragsize = std::uint32_t(-1);
    m_pulse.pa_stream_set_state_callback(m_stream, &AudioOutput::onStreamState, this);
    m_pulse.pa_stream_set_write_callback(m_stream, &AudioOutput::onWritable, this);
    m_corked = true;
    // A stream that cannot connect is tried again at the next attempt; the context stays, since
    // the microphone may be using it.
    if (m_pulse.pa_stream_connect_playback(
            m_stream, nullptr, &buffer, PA_STREAM_START_CORKED, nullptr, nullptr)
        < 0)
        lose(m_pulse.failureOf(context));
}

void AudioOutput::onStreamState(pa_stream *stream, void *self)
{
    auto *output = static_cast<AudioOutput *>(self);
    output->m_pulse.pa_threaded_mainloop_signal(output->m_server->loop(), 0);
    switch (output->m_pulse.pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        output->m_ready = true;
        // Sound asked for while the server was away plays from now.
        if (output->m_everConnected) {
            output->rewrite();
            if (output->m_changed)
                output->m_changed();
        }
        output->m_everConnected = true;
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        output->lose(output->m_pulse.failureOf(output->m_server->context()));
        break;
    default:
        break;
    }
}

void AudioOutput::lose(const QString &cause)
{
    {
        const std::lock_guard lock(m_causeMutex);
        m_cause = cause;
    }
    const bool wasReady = m_ready.exchange(false);
    m_attemptEnded = true;
    if (m_everConnected)
        m_failure = Failure::Lost;
    if (wasReady && m_changed)
        m_changed();
}

void AudioOutput::rewrite()
{
    // Timed before the stream plays, so that the window never sees it playing and long unasked.
    m_lastWriteNs = steadyNowNs();
    cork(false);
    m_silentFrames = 0;
    render(bufferFrames, PA_SEEK_RELATIVE_ON_READ);
}

void AudioOutput::onWritable(pa_stream *, std::size_t bytes, void *self)
{
    auto *output = static_cast<AudioOutput *>(self);
    if (output->m_corked)
        return;
    output->m_lastWriteNs = steadyNowNs();
    output->render(bytes / frameBytes, PA_SEEK_RELATIVE);
    if (output->m_scheduler.isIdle() && output->m_silentFrames >= restAfterFrames)
        output->cork(true);
}

void AudioOutput::render(std::size_t frames, int seek)
{
    // The first piece goes where `seek` says; the rest follows it.
    auto where = pa_seek_mode_t(seek);
    while (frames > 0) {
        void *data = nullptr;
        std::size_t bytes = frames * frameBytes;
        if (m_pulse.pa_stream_begin_write(m_stream, &data, &bytes) < 0 || !data)
            return;
        auto *samples = static_cast<float *>(data);
        const auto count = std::min(frames, bytes / frameBytes);
        for (std::size_t done = 0; done < count;) {
            const int span = m_scheduler.step(int(count - done));
            m_synth.render(samples + done, span);
            done += std::size_t(span);
        }
        const bool silent
            = std::all_of(samples, samples + count, [](float sample) { return sample == 0; });
        m_silentFrames = silent ? m_silentFrames + qint64(count) : 0;
        m_pulse.pa_stream_write(m_stream, data, count * frameBytes, nullptr, 0, where);
        where = PA_SEEK_RELATIVE;
        frames -= count;
    }
}

void AudioOutput::cork(bool corked)
{
    if (m_corked == corked)
        return;
    m_corked = corked;
    if (pa_operation *operation = m_pulse.pa_stream_cork(m_stream, corked, nullptr, nullptr))
        m_pulse.pa_operation_unref(operation);
}

} // namespace sound
