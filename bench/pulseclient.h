// The steps that the probes' own libpulse clients share: reaching the server in PULSE_SERVER from
// a threaded main loop, and waiting on that loop for a context or a stream to be ready.
#pragma once

#include <pulse/thread-mainloop.h>

struct pa_context;
struct pa_sample_spec;
struct pa_stream;

namespace bench {

// Wakes whoever waits on `loop` (a pa_threaded_mainloop), for the state callbacks.
void signalLoop(void *loop);

// Waits, the loop locked, until `ready` holds or `failed` does; true for ready.
template<typename Ready, typename Failed>
bool waitFor(pa_threaded_mainloop *loop, Ready ready, Failed failed)
{
    while (!ready()) {
        if (failed())
            return false;
        pa_threaded_mainloop_wait(loop);
    }
    return true;
}

// Starts `loop` and connects a context named `name` on it, which is ready when this returns; the
// loop is left locked. Stops the program with a message when the server cannot be reached.
pa_context *connectContext(pa_threaded_mainloop *loop, const char *name);

// A new stream of `context`, named `name`, whose state changes wake the waiters on `loop`.
pa_stream *newStream(pa_context *context, pa_threaded_mainloop *loop, const char *name,
    const pa_sample_spec &format);

// Waits, the loop locked, until `stream` is ready, `connected` being what the call that connected
// it returned. Stops the program with `what` and the server's reason when it fails.
void waitForStream(pa_threaded_mainloop *loop, pa_stream *stream, int connected, const char *what);

} // namespace bench
