// The program's listening: the default source of the sound server (hearing/audioinput.h) heard by
// aubio (hearing/notehearing.h). libpulse and aubio are loaded on the listening thread at the first
// start, never when the program starts; that thread also opens and closes the input, so the GUI
// thread never waits for the server. The server's thread only stores what it records; the
// listening thread takes it from there and feeds the hearing, and what it hears reaches the GUI
// thread as queued signals.
//
// The pitch heard is handed over every pitchHops hops of the hearing, about 86 times a second,
// the latest one only.
//
// Each start is a run with a number of its own: whatever a run says after the next has started,
// or after it failed, is dropped.
#pragma once

#include "hearing/aubiolibrary.h"
#include "hearing/soundinput.h"
#include "sound/pulselibrary.h"
#include "sound/pulseserver.h"
#include "sound/workthread.h"

#include <QByteArray>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace hearing {

class LiveListening : public SoundInput {
    Q_OBJECT
public:
    // Listens through libpulse's library file `pulse` and aubio's file `aubio`.
    explicit LiveListening(QByteArray pulse = sound::PulseLibrary::installed,
        QByteArray aubio = AubioLibrary::installed(), QObject *parent = nullptr);
    ~LiveListening() override;

    void start(double concertPitch) override;
    void stop() override;
    qint64 frameAt(qint64 steadyNs) const override;
    void handOverHeard() override;

    static constexpr int pitchHops = 2;

private:
    // The listening thread's own.
    struct Run;
    void startRun(int run, double concertPitch);
    void stopRun();
    // Feeds the hearing what the input recorded since the last time.
    void hear();
    // From the listening thread: what run `run` heard, queued for the GUI thread, where it is said
    // if that run is still the latest.
    void take(int run, bool final, std::function<void()> say);
    // From the input thread: the pitch run `run` hears now. Only the latest is handed over: a GUI
    // thread that falls behind gets no backlog of pitches already gone.
    void takePitch(int run, double pitch);
    // Queues `say` for the GUI thread, which runs it at the next hand-over.
    void handOver(std::function<void()> say);
    void fail(int run, const QString &reason);
    void counted(int frames);

    QByteArray m_pulseFile;
    QByteArray m_aubioFile;
    std::unique_ptr<sound::WorkThread> m_thread;
    std::unique_ptr<Run> m_run;
    std::shared_ptr<sound::PulseServer> m_server;
    const AubioLibrary *m_aubio = nullptr;
    // Set by the server's thread as it hands over samples, cleared as the listening thread takes
    // them: one hand-over waits at a time.
    std::atomic<bool> m_hearingDue = false;

    // The GUI thread's.
    int m_runNumber = 0;
    bool m_listening = false;

    // What the input heard and the GUI thread has not said yet, each checking there whether its
    // run is still the one to say it.
    std::mutex m_heardMutex;
    std::deque<std::function<void()>> m_heard;
    double m_latestPitch = 0;
    bool m_pitchQueued = false;

    // The input's clock: frames heard, and when the latest came on the steady clock.
    mutable std::mutex m_clockMutex;
    qint64 m_frames = 0;
    qint64 m_framesNs = 0;
};

} // namespace hearing
