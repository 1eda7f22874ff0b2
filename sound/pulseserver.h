// The program's one client of the sound server: one libpulse threaded main loop and one context on
// it, which the audio output's playback stream and the microphone's record stream share. That
// loop's thread runs both streams' callbacks. It is made at the first sound or the first listening,
// whichever comes first, and lasts while either holds it.
//
// A context that failed cannot connect again: when the server has gone, the next connect() makes a
// new one, and every stream on the old one has ended with it. Each stream's owner is told of every
// change of the context's state on the loop's thread, and looks at state() there.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <list>
#include <memory>

struct pa_context;
struct pa_threaded_mainloop;

namespace sound {

struct PulseLibrary;

class PulseServer {
public:
    enum class State { Connecting, Ready, Failed };

    // The client through libpulse's library file `pulseLibrary`, its loop running but not yet
    // connected, shared with whoever asked for the same file before and still holds it. Without
    // it, why not, in Japanese; an empty reason means the library loaded but its loop did not
    // start. From any thread.
    struct Opened {
        std::shared_ptr<PulseServer> server;
        QString reason;
    };
    static Opened open(const QByteArray &pulseLibrary);

    ~PulseServer();
    PulseServer(const PulseServer &) = delete;
    PulseServer &operator=(const PulseServer &) = delete;

    const PulseLibrary &pulse() const { return m_pulse; }
    pa_threaded_mainloop *loop() const { return m_loop; }
    void lock() const;
    void unlock() const;

    // The rest with the loop's lock held.

    // Connects a new context unless the one there is ready or on its way.
    void connect();
    State state() const { return m_state; }
    // The context there, whatever its state; null before the first connect().
    pa_context *context() const { return m_context; }
    // Why the context failed, in the server library's words ("Connection refused").
    QString cause() const { return m_cause; }

    // Calls `changed` on the loop's thread after each change of the context's state, until the
    // handle given is let go with unwatch().
    using Watch = std::list<std::function<void()>>::iterator;
    Watch watch(std::function<void()> changed);
    void unwatch(Watch watch);

private:
    PulseServer(const PulseLibrary &pulse, pa_threaded_mainloop *loop);
    static void onContextState(pa_context *context, void *self);
    void releaseContext();

    const PulseLibrary &m_pulse;
    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    State m_state = State::Failed;
    QString m_cause;
    std::list<std::function<void()>> m_watchers;
};

// With `server`'s loop locked for as long as it lives.
class PulseLock {
public:
    explicit PulseLock(const PulseServer &server) : m_server(server) { m_server.lock(); }
    ~PulseLock() { m_server.unlock(); }
    PulseLock(const PulseLock &) = delete;
    PulseLock &operator=(const PulseLock &) = delete;

private:
    const PulseServer &m_server;
};

} // namespace sound
