// The synth's way to the speakers: a PulseAudio playback stream of our own (PipeWire desktops
// serve the same API), on the program's one client of the server (sound/pulseserver.h). That
// client's loop thread is the audio thread: it renders the synth in the stream's write callback
// and alone touches the synth.
//
// The stream keeps a quarter of a second queued at the server, so a busy machine can keep the
// audio thread from running for that long without the sink running dry. What the window asks for
// is heard at once all the same: a new score, a click's note or a stop rewrites the queued audio
// from the server's read position (a write that seeks relative to its read index), so nothing
// already queued stands before it. After a second of silence the stream is corked and the audio
// thread sleeps until the next sound.
//
// When the server goes away, the output says so, and tries again at the next sound, at most once
// every few seconds, or as soon as the microphone has found the server again.
#pragma once

#include "sound/notescheduler.h"
#include "sound/pulseserver.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <pulse/mainloop-api.h>

struct pa_stream;

namespace sound {

class Synth;
class AudioOutput {
public:
    // Frames kept queued at the server while sound plays.
    static constexpr int bufferFrames = 11025;

    // An output playing `synth` through the libpulse of the library file `pulseLibrary`, and why it
    // cannot be heard, in Japanese, if it cannot. Without libpulse there is no output; without a
    // server the output is there, silent, and tries again at the next sound. `changed` is called
    // on the audio thread when the server goes away or is found again.
    struct Opened {
        std::unique_ptr<AudioOutput> output;
        QString reason;
    };
    static Opened open(
        Synth &synth, const QByteArray &pulseLibrary, std::function<void()> changed = {});

    ~AudioOutput();
    AudioOutput(const AudioOutput &) = delete;
    AudioOutput &operator=(const AudioOutput &) = delete;

    // From any thread. Plays `events` from now, in place of what was still to play.
    void play(const QList<SoundEvent> &events);
    // From any thread. Plays `events` after those of the latest play(), timed from its start
    // (NoteScheduler::playNext); the sound already queued at the server stays as it is.
    void playNext(const QList<SoundEvent> &events);
    // From any thread. Drops what was still to play and silences every note at once.
    void silence();
    // Why nothing can be heard now, in Japanese; empty while the output works.
    QString problem() const;
    // From any thread. Looks for a server that has gone, if the last look was a while ago.
    void retry();

private:
    enum class Failure { Unreachable, Lost };

    AudioOutput(Synth &synth, std::shared_ptr<PulseServer> server);
    // The audio thread's own, with the main loop's lock held:
    void connect();
    // The client's context changed, or the output connects: a stream on a ready context, the
    // failure of one that has gone.
    void onServerState();
    void release();
    void retryIfDue();
    void startStream();
    // The connection failed, or the server went away, in the server library's words.
    void lose(const QString &cause);
    void rewrite();
    void render(std::size_t frames, int seek);
    void cork(bool corked);
    static void onStreamState(pa_stream *stream, void *self);
    static void onWritable(pa_stream *stream, std::size_t bytes, void *self);
    static void onWake(pa_mainloop_api *, pa_io_event *, int fd, pa_io_event_flags_t, void *self);
    void wake();

    Synth &m_synth;
    std::shared_ptr<PulseServer> m_server;
    const PulseLibrary &m_pulse;
    NoteScheduler m_scheduler;
    std::function<void()> m_changed;
    PulseServer::Watch m_watch;
    bool m_watching = false;
    pa_io_event *m_wakeEvent = nullptr;
    int m_wakeFd = -1;
    pa_stream *m_stream = nullptr;
    qint64 m_attemptNs = 0; // when the last connection was tried, on the steady clock
    qint64 m_silentFrames = 0; // silent frames rendered since the last sound
    bool m_everConnected = false;
    bool m_attemptEnded = false; // the last connection failed or went away
    std::atomic<bool> m_retryAsked = false;

    // Read by problem() on the GUI thread.
    std::atomic<bool> m_ready = false;
    std::atomic<bool> m_corked = true;
    std::atomic<Failure> m_failure = Failure::Unreachable;
    std::atomic<qint64> m_lastWriteNs = 0; // when the server last asked for sound, steady clock
    mutable std::mutex m_causeMutex;
    QString m_cause; // why the last connection failed or went away
};

} // namespace sound
