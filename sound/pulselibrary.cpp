/*
 * Loads libpulse once per file name, fills a PulseLibrary's members with its functions, and wraps
 * steps the output and input repeat: tearing down a stream and its context, waiting on a threaded
 * main loop with a deadline, and turning a context's error into text. The helpers call only
 * through the resolved members, so they work only on a library that load() returned.
 */
#include "sound/pulselibrary.h"

#include "loader/librarysymbols.h"

#include <sys/time.h>

namespace sound {

PulseLibrary::Loaded PulseLibrary::load(const QByteArray &fileName)
{
    const auto [library, reason] = loader::loadLibraryOnce<PulseLibrary>(fileName,
        QStringLiteral("PulseAudio のライブラリがありません (libpulse0)"),
        QStringLiteral("PulseAudio の関数がありません: %1"),
        [](void *handle, PulseLibrary &library) -> const char * {
            // Expands to one VINTROPE_RESOLVE step per function of the list, each filling the
            // member of that name from `handle`; reaching the end returns null.
            VINTROPE_PULSE_FUNCTIONS(VINTROPE_RESOLVE)
            return nullptr;
        });
    return { library, reason };
}

void PulseLibrary::release(pa_stream *&stream, pa_context *&context) const
{
    if (stream) {
        // The callbacks are cleared before disconnecting, so that the disconnect's own state
        // change calls nothing into an owner that is letting the stream go.
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        pa_stream_set_read_callback(stream, nullptr, nullptr);
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
        // Nulled through the reference, so a second release() of the same pointers does nothing.
        stream = nullptr;
    }
    if (context) {
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
    }
}

bool PulseLibrary::waitOnLoop(
    pa_threaded_mainloop *loop, qint64 timeoutNs, const std::function<bool()> &settled) const
{
    if (settled())
        return true;
    // Lives on this frame; the event is freed before returning, so its callback never sees it
    // after.
    struct Timeout {
        const PulseLibrary *pulse;
        pa_threaded_mainloop *loop;
        bool passed = false;
    } timeout { this, loop };
    timeval when {};
    gettimeofday(&when, nullptr);
    // The deadline is counted in microseconds so that whole seconds carry: tv_usec 900000 plus 250
    // ms gives 1150000, so tv_sec gains 1 and tv_usec becomes 150000.
    const qint64 untilUs = qint64(when.tv_usec) + timeoutNs / 1000;
    when.tv_sec += time_t(untilUs / 1'000'000);
    when.tv_usec = suseconds_t(untilUs % 1'000'000);
    pa_mainloop_api *api = pa_threaded_mainloop_get_api(loop);
    pa_time_event *event = api->time_new(
        api, &when,
        [](pa_mainloop_api *, pa_time_event *, const timeval *, void *data) {
            auto *timeout = static_cast<Timeout *>(data);
            timeout->passed = true;
            timeout->pulse->pa_threaded_mainloop_signal(timeout->loop, 0);
        },
        &timeout);
    if (!event)
        return false;
    // A wait also wakes on any other signal, so both conditions are checked again each time.
    while (!settled() && !timeout.passed)
        pa_threaded_mainloop_wait(loop);
    api->time_free(event);
    // Read again, so a wait that settles just as the time runs out still counts as settled.
    return settled();
}

QString PulseLibrary::failureOf(const pa_context *context) const
{
    return QString::fromUtf8(pa_strerror(pa_context_errno(context)));
}

} // namespace sound
