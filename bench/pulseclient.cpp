/*
 * Contexts' and streams' state callbacks call signalLoop, which wakes the
 * pa_threaded_mainloop_wait inside waitFor; the callers hold the loop's lock throughout, from
 * connectContext on, so they use newStream and waitForStream while it is still locked.
 */
#include "bench/pulseclient.h"

#include <QtGlobal>
#include <pulse/pulseaudio.h>

namespace bench {

void signalLoop(void *loop)
{
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(loop), 0);
}

pa_context *connectContext(pa_threaded_mainloop *loop, const char *name)
{
    // Locked before the loop's thread starts, so no state callback can run until waitFor's wait
    // releases the lock, and no signal comes before someone waits for it.
    pa_threaded_mainloop_lock(loop);
    pa_context *context = pa_context_new(pa_threaded_mainloop_get_api(loop), name);
    pa_context_set_state_callback(
        context, [](pa_context *, void *loop) { signalLoop(loop); }, loop);
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0
        || pa_threaded_mainloop_start(loop) < 0)
        qFatal("cannot reach the sound server");
    // The failed check ends the wait once the context leaves the good states, rather than waiting
    // forever.
    if (!waitFor(
            loop, [context] { return pa_context_get_state(context) == PA_CONTEXT_READY; },
            [context] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context)); }))
        qFatal("cannot reach the sound server: %s", pa_strerror(pa_context_errno(context)));
    return context;
}

pa_stream *newStream(
    pa_context *context, pa_threaded_mainloop *loop, const char *name, const pa_sample_spec &format)
{
    pa_stream *stream = pa_stream_new(context, name, &format, nullptr);
    pa_stream_set_state_callback(
        stream, [](pa_stream *, void *loop) { signalLoop(loop); }, loop);
    return stream;
}

void waitForStream(pa_threaded_mainloop *loop, pa_stream *stream, int connected, const char *what)
{
    // A negative result from the connect call fails at once, without waiting.
    if (connected < 0
        || !waitFor(
            loop, [stream] { return pa_stream_get_state(stream) == PA_STREAM_READY; },
            [stream] { return !PA_STREAM_IS_GOOD(pa_stream_get_state(stream)); }))
        qFatal("%s: %s", what, pa_strerror(pa_context_errno(pa_stream_get_context(stream))));
}

} // namespace bench
