// libpulse, loaded at run time rather than linked, as FluidSynth is (sound/fluidsynthlibrary.h):
// linked, it would bring D-Bus and its other libraries into every start of the program. The audio
// output loads it on the sound's loading thread, the input on the listening thread. PipeWire
// desktops serve the same API.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <pulse/pulseaudio.h>

namespace sound {

// The libpulse functions the audio output and input call, one X(name) each: the members of
// PulseLibrary and their resolving are made of the one list.
#define VINTROPE_PULSE_FUNCTIONS(X)                                                                \
    X(pa_threaded_mainloop_new)                                                                    \
    X(pa_threaded_mainloop_free)                                                                   \
    X(pa_threaded_mainloop_start)                                                                  \
    X(pa_threaded_mainloop_stop)                                                                   \
    X(pa_threaded_mainloop_lock)                                                                   \
    X(pa_threaded_mainloop_unlock)                                                                 \
    X(pa_threaded_mainloop_get_api)                                                                \
    X(pa_context_new)                                                                              \
    X(pa_context_connect)                                                                          \
    X(pa_context_disconnect)                                                                       \
    X(pa_context_unref)                                                                            \
    X(pa_context_get_state)                                                                        \
    X(pa_context_set_state_callback)                                                               \
    X(pa_stream_new)                                                                               \
    X(pa_stream_connect_playback)                                                                  \
    X(pa_stream_disconnect)                                                                        \
    X(pa_stream_unref)                                                                             \
    X(pa_stream_get_state)                                                                         \
    X(pa_stream_set_state_callback)                                                                \
    X(pa_stream_set_write_callback)                                                                \
    X(pa_stream_begin_write)                                                                       \
    X(pa_stream_write)                                                                             \
    X(pa_stream_cork)                                                                              \
    X(pa_operation_unref)                                                                          \
    X(pa_stream_connect_record)                                                                    \
    X(pa_stream_set_read_callback)                                                                 \
    X(pa_stream_peek)                                                                              \
    X(pa_stream_drop)                                                                              \
    X(pa_threaded_mainloop_wait)                                                                   \
    X(pa_threaded_mainloop_signal)                                                                 \
    X(pa_context_errno)                                                                            \
    X(pa_strerror)

struct PulseLibrary {
    // Debian's libpulse0.
    static constexpr const char *installed = "libpulse.so.0";

    // The library file named `fileName` with every function resolved, or nothing and why not, in
    // Japanese. Each file is loaded once and stays loaded until the program ends.
    struct Loaded {
        const PulseLibrary *library = nullptr;
        QString reason;
    };
    static Loaded load(const QByteArray &fileName = installed);

    // With the main loop's lock held: forgets the callbacks of `stream`, disconnects it and lets it
    // go, then the same for `context`. Either may be null; both are null afterwards.
    void release(pa_stream *&stream, pa_context *&context) const;

    // With the lock of the running `loop` held: waits on it until `settled()` holds or `timeoutNs`
    // have passed, and says whether it holds. Whatever changes what settled() reads signals the
    // loop (pa_threaded_mainloop_signal) as it changes it, as the state callbacks do.
    bool waitOnLoop(
        pa_threaded_mainloop *loop, qint64 timeoutNs, const std::function<bool()> &settled) const;

    // Why `context` failed, in the server library's words ("Connection refused").
    QString failureOf(const pa_context *context) const;

#define VINTROPE_PULSE_MEMBER(name) decltype(&::name) name = nullptr;
    VINTROPE_PULSE_FUNCTIONS(VINTROPE_PULSE_MEMBER)
#undef VINTROPE_PULSE_MEMBER
};

} // namespace sound
