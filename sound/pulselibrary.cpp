#include "sound/pulselibrary.h"

#include "sound/librarysymbols.h"

namespace sound {

PulseLibrary::Loaded PulseLibrary::load(const QByteArray &fileName)
{
    const auto [library, reason] = loadLibraryOnce<PulseLibrary>(fileName,
        QStringLiteral("PulseAudio のライブラリがありません (libpulse0)"),
        QStringLiteral("PulseAudio の関数がありません: %1"),
        [](void *handle, PulseLibrary &library) -> const char * {
            VINTROPE_RESOLVE(pa_threaded_mainloop_new)
            VINTROPE_RESOLVE(pa_threaded_mainloop_free)
            VINTROPE_RESOLVE(pa_threaded_mainloop_start)
            VINTROPE_RESOLVE(pa_threaded_mainloop_stop)
            VINTROPE_RESOLVE(pa_threaded_mainloop_lock)
            VINTROPE_RESOLVE(pa_threaded_mainloop_unlock)
            VINTROPE_RESOLVE(pa_threaded_mainloop_get_api)
            VINTROPE_RESOLVE(pa_context_new)
            VINTROPE_RESOLVE(pa_context_connect)
            VINTROPE_RESOLVE(pa_context_disconnect)
            VINTROPE_RESOLVE(pa_context_unref)
            VINTROPE_RESOLVE(pa_context_get_state)
            VINTROPE_RESOLVE(pa_context_set_state_callback)
            VINTROPE_RESOLVE(pa_stream_new)
            VINTROPE_RESOLVE(pa_stream_connect_playback)
            VINTROPE_RESOLVE(pa_stream_disconnect)
            VINTROPE_RESOLVE(pa_stream_unref)
            VINTROPE_RESOLVE(pa_stream_get_state)
            VINTROPE_RESOLVE(pa_stream_set_state_callback)
            VINTROPE_RESOLVE(pa_stream_set_write_callback)
            VINTROPE_RESOLVE(pa_stream_begin_write)
            VINTROPE_RESOLVE(pa_stream_write)
            VINTROPE_RESOLVE(pa_stream_cork)
            VINTROPE_RESOLVE(pa_operation_unref)
            VINTROPE_RESOLVE(pa_stream_connect_record)
            VINTROPE_RESOLVE(pa_stream_set_read_callback)
            VINTROPE_RESOLVE(pa_stream_peek)
            VINTROPE_RESOLVE(pa_stream_drop)
            return nullptr;
        });
    return { library, reason };
}

void PulseLibrary::release(pa_stream *&stream, pa_context *&context) const
{
    if (stream) {
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        pa_stream_set_read_callback(stream, nullptr, nullptr);
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
        stream = nullptr;
    }
    if (context) {
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
    }
}

} // namespace sound
