/*
 * Keeps one PulseServer per libpulse file, shared through weak pointers, so the first open()
 * starts its loop and the last owner's release stops it. connect() puts a context on that loop,
 * and the context's state callback records Ready or Failed with a cause, then calls every watcher.
 * A failed context stays until the next connect() replaces it.
 */
#include "sound/pulseserver.h"

#include "sound/pulselibrary.h"

#include <map>
#include <mutex>

namespace sound {

PulseServer::Opened PulseServer::open(const QByteArray &pulseLibrary)
{
    // Serializes opens from any thread; entries of servers that have gone stay in the map, empty,
    // and are filled again at the next open of that file.
    static std::mutex mutex;
    static std::map<QByteArray, std::weak_ptr<PulseServer>> servers;
    const std::lock_guard lock(mutex);
    std::weak_ptr<PulseServer> &held = servers[pulseLibrary];
    if (std::shared_ptr<PulseServer> server = held.lock())
        return { std::move(server), QString() };
    const PulseLibrary::Loaded loaded = PulseLibrary::load(pulseLibrary);
    if (!loaded.library)
        return { nullptr, loaded.reason };
    const PulseLibrary &pa = *loaded.library;
    pa_threaded_mainloop *loop = pa.pa_threaded_mainloop_new();
    // An empty reason tells the caller that the library loaded but the loop did not come up.
    if (!loop)
        return {};
    // Owned from here, so when start fails below, the returned nothing destroys the server and its
    // destructor frees the loop.
    std::shared_ptr<PulseServer> server(new PulseServer(pa, loop));
    if (pa.pa_threaded_mainloop_start(loop) < 0)
        return {};
    // Shared only once the loop runs, so a failed start is never handed out.
    held = server;
    return { std::move(server), QString() };
}

PulseServer::PulseServer(const PulseLibrary &pulse, pa_threaded_mainloop *loop)
    : m_pulse(pulse), m_loop(loop)
{
}

PulseServer::~PulseServer()
{
    // Every stream's owner has let it go: the loop's thread ends, then the context goes.
    m_pulse.pa_threaded_mainloop_stop(m_loop);
    // After the loop's thread has stopped, so no context callback runs while the context goes.
    releaseContext();
    m_pulse.pa_threaded_mainloop_free(m_loop);
}

void PulseServer::lock() const
{
    m_pulse.pa_threaded_mainloop_lock(m_loop);
}

void PulseServer::unlock() const
{
    m_pulse.pa_threaded_mainloop_unlock(m_loop);
}

void PulseServer::connect()
{
    // Goes on when there is no context yet or it failed; m_state starts as Failed.
    if (m_context && m_state != State::Failed)
        return;
    // The streams on a context that failed have ended with it; each owner lets its own go.
    releaseContext();
    m_state = State::Connecting;
    m_cause.clear();
    m_context = m_pulse.pa_context_new(m_pulse.pa_threaded_mainloop_get_api(m_loop), "Vintrope");
    if (!m_context) {
        m_state = State::Failed;
        return;
    }
    // Set before connecting, so no state change is missed.
    m_pulse.pa_context_set_state_callback(m_context, &PulseServer::onContextState, this);
    // PA_CONTEXT_NOAUTOSPAWN keeps libpulse from starting a server when none runs.
    if (m_pulse.pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        m_state = State::Failed;
        m_cause = m_pulse.failureOf(m_context);
    }
}

void PulseServer::releaseContext()
{
    pa_stream *noStream = nullptr;
    m_pulse.release(noStream, m_context);
}

PulseServer::Watch PulseServer::watch(std::function<void()> changed)
{
    // Iterators of a std::list stay valid as other watchers are added or removed, so each handle
    // lasts until its own unwatch().
    return m_watchers.insert(m_watchers.end(), std::move(changed));
}

void PulseServer::unwatch(Watch watch)
{
    m_watchers.erase(watch);
}

void PulseServer::onContextState(pa_context *context, void *self)
{
    auto *server = static_cast<PulseServer *>(self);
    // Someone may be waiting on the loop for the connection.
    server->m_pulse.pa_threaded_mainloop_signal(server->m_loop, 0);
    switch (server->m_pulse.pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        server->m_state = State::Ready;
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        // Let go at the next connect(), not inside the context's own callback.
        server->m_state = State::Failed;
        server->m_cause = server->m_pulse.failureOf(context);
        break;
    default:
        // States on the way to ready leave m_state at Connecting and tell no watcher.
        return;
    }
    for (const std::function<void()> &changed : server->m_watchers)
        changed();
}

} // namespace sound
