// The microphone: a PulseAudio record stream on the server's default source, mono float at
// 44,100 Hz (PipeWire desktops serve the same API), on a libpulse threaded main loop of its own.
// That loop's thread is the input thread: each block recorded is handed to `samples` there, in
// small fragments, so that what listens to them hears a note soon after it is played.
//
// Nothing is kept: each block is gone once `samples` returns. When the server goes away or the
// stream is killed, `failed` says why, once, and nothing more is recorded.
#pragma once

#include "sound/samplerate.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace sound {

struct PulseLibrary;

class AudioInput {
public:
    static constexpr int sampleRate = sound::sampleRate;
    // The frames the server gathers before it hands a fragment over.
    static constexpr int fragmentFrames = 256;

    struct Events {
        // On the input thread: the next `frames` samples heard.
        std::function<void(const float *samples, int frames)> samples;
        // On the input thread: recording has stopped, and why, in Japanese.
        std::function<void(const QString &reason)> failed;
    };

    // Recording from the default source, or nothing and why not, in Japanese. Waits a few seconds
    // at most for the server.
    struct Opened {
        std::unique_ptr<AudioInput> input;
        QString reason;
    };
    static Opened open(const PulseLibrary &pulse, Events events);

    // Stops recording; the input thread has ended when it returns.
    ~AudioInput();
    AudioInput(const AudioInput &) = delete;
    AudioInput &operator=(const AudioInput &) = delete;

    // Runs `last` on the input thread after the latest block and before none, then stops
    // recording. The caller waits for it.
    void stop(const std::function<void()> &last);

private:
    AudioInput(const PulseLibrary &pulse, Events events);
    // The input thread's own, with the main loop's lock held:
    void connect();
    void startStream();
    // Recording cannot go on: `sentence` says why in Japanese, `cause` in the server library's
    // words, on a line of its own after it.
    void fail(const QString &sentence, const QString &cause = QString());
    static void onContextState(pa_context *context, void *self);
    static void onStreamState(pa_stream *stream, void *self);
    static void onReadable(pa_stream *stream, std::size_t bytes, void *self);

    const PulseLibrary &m_pulse;
    Events m_events;
    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
    bool m_ready = false;
    bool m_ended = false; // failed or stopped: nothing more is handed over
    QString m_reason;
};

} // namespace sound
