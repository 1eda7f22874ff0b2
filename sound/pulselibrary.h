// libpulse, loaded at run time rather than linked, as FluidSynth is (sound/fluidsynthlibrary.h):
// linked, it would bring D-Bus and its other libraries into every start of the program. The audio
// output loads it on the sound's loading thread, the input on the listening thread. PipeWire
// desktops serve the same API.
#pragma once

#include <QByteArray>
#include <QString>
#include <pulse/pulseaudio.h>

namespace sound {

// The libpulse functions the audio output and input call, named as libpulse names them.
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

    decltype(&::pa_threaded_mainloop_new) pa_threaded_mainloop_new = nullptr;
    decltype(&::pa_threaded_mainloop_free) pa_threaded_mainloop_free = nullptr;
    decltype(&::pa_threaded_mainloop_start) pa_threaded_mainloop_start = nullptr;
    decltype(&::pa_threaded_mainloop_stop) pa_threaded_mainloop_stop = nullptr;
    decltype(&::pa_threaded_mainloop_lock) pa_threaded_mainloop_lock = nullptr;
    decltype(&::pa_threaded_mainloop_unlock) pa_threaded_mainloop_unlock = nullptr;
    decltype(&::pa_threaded_mainloop_get_api) pa_threaded_mainloop_get_api = nullptr;
    decltype(&::pa_context_new) pa_context_new = nullptr;
    decltype(&::pa_context_connect) pa_context_connect = nullptr;
    decltype(&::pa_context_disconnect) pa_context_disconnect = nullptr;
    decltype(&::pa_context_unref) pa_context_unref = nullptr;
    decltype(&::pa_context_get_state) pa_context_get_state = nullptr;
    decltype(&::pa_context_set_state_callback) pa_context_set_state_callback = nullptr;
    decltype(&::pa_stream_new) pa_stream_new = nullptr;
    decltype(&::pa_stream_connect_playback) pa_stream_connect_playback = nullptr;
    decltype(&::pa_stream_disconnect) pa_stream_disconnect = nullptr;
    decltype(&::pa_stream_unref) pa_stream_unref = nullptr;
    decltype(&::pa_stream_get_state) pa_stream_get_state = nullptr;
    decltype(&::pa_stream_set_state_callback) pa_stream_set_state_callback = nullptr;
    decltype(&::pa_stream_set_write_callback) pa_stream_set_write_callback = nullptr;
    decltype(&::pa_stream_begin_write) pa_stream_begin_write = nullptr;
    decltype(&::pa_stream_write) pa_stream_write = nullptr;
    decltype(&::pa_stream_cork) pa_stream_cork = nullptr;
    decltype(&::pa_operation_unref) pa_operation_unref = nullptr;
    decltype(&::pa_stream_connect_record) pa_stream_connect_record = nullptr;
    decltype(&::pa_stream_set_read_callback) pa_stream_set_read_callback = nullptr;
    decltype(&::pa_stream_peek) pa_stream_peek = nullptr;
    decltype(&::pa_stream_drop) pa_stream_drop = nullptr;
};

} // namespace sound
