// The microphone: a PulseAudio record stream on the server's default source, mono float at
// 44,100 Hz (PipeWire desktops serve the same API), on the program's one client of the server
// (sound/pulseserver.h), beside the audio output's stream. That client's loop thread also renders
// the synth, so it only puts each block recorded, in small fragments, into a ring and says so;
// the hearing takes the samples from the ring on a thread of its own.
//
// Nothing is kept: a block is gone once it has been taken. When the server goes away or the
// stream is killed, `failed` says why, once, and nothing more is recorded.
#pragma once

#include "hearing/samplering.h"
#include "sound/pulseserver.h"
#include "sound/samplerate.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

struct pa_stream;

namespace sound {
struct PulseLibrary;
}

namespace hearing {

class AudioInput {
public:
    static constexpr int sampleRate = sound::sampleRate;
    // The frames the server gathers before it hands a fragment over.
    static constexpr int fragmentFrames = 256;

    // The frames the ring holds until they are taken, about a second and a half.
    static constexpr std::size_t ringFrames = 65536;

    struct Events {
        // On the server's thread: `frames` more frames wait to be taken.
        std::function<void(int frames)> arrived;
        // On the server's thread: recording has stopped, and why, in Japanese.
        std::function<void(const QString &reason)> failed;
    };

    // Recording from the default source, or nothing and why not, in Japanese. Waits a few seconds
    // at most for the server.
    struct Opened {
        std::unique_ptr<AudioInput> input;
        QString reason;
    };
    static Opened open(std::shared_ptr<sound::PulseServer> server, Events events);

    // Stops recording; no event comes after it returns.
    ~AudioInput();
    AudioInput(const AudioInput &) = delete;
    AudioInput &operator=(const AudioInput &) = delete;

    // Stops recording: no block comes after it, and no event. What was recorded before can still
    // be taken.
    void stop();
    // From one thread, the hearing's: up to `most` of the frames recorded and not taken yet, into
    // `into`, in the order recorded; how many.
    int take(float *into, int most) { return int(m_ring.read(into, std::size_t(most))); }

private:
    AudioInput(std::shared_ptr<sound::PulseServer> server, Events events);
    // The server's thread's own, with the loop's lock held:
    void onServerState();
    void startStream();
    void end();
    // Recording cannot go on: `sentence` says why in Japanese, `cause` in the server library's
    // words, on a line of its own after it.
    void fail(const QString &sentence, const QString &cause = QString());
    static void onStreamState(pa_stream *stream, void *self);
    static void onReadable(pa_stream *stream, std::size_t bytes, void *self);

    std::shared_ptr<sound::PulseServer> m_server;
    const sound::PulseLibrary &m_pulse;
    Events m_events;
    sound::PulseServer::Watch m_watch;
    bool m_watching = false;
    pa_stream *m_stream = nullptr;
    bool m_ready = false;
    bool m_ended = false; // failed or stopped: nothing more is handed over
    QString m_reason;
    SampleRing<ringFrames> m_ring;
};

} // namespace hearing
