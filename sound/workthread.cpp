/*
 * post queues work under the mutex and wakes run, which pops one piece at a time and runs it
 * unlocked, in hand-over order. The destructor sets m_ending; run returns only once the queue is
 * also empty, and then join returns.
 */
#include "sound/workthread.h"

namespace sound {

WorkThread::WorkThread() : m_thread([this] { run(); }) { }

WorkThread::~WorkThread()
{
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_handed.notify_one();
    m_thread.join();
}

void WorkThread::post(std::function<void()> work)
{
    {
        const std::lock_guard lock(m_mutex);
        m_work.push_back(std::move(work));
    }
    m_handed.notify_one();
}

void WorkThread::run()
{
    for (;;) {
        std::function<void()> next;
        {
            std::unique_lock lock(m_mutex);
            m_handed.wait(lock, [this] { return m_ending || !m_work.empty(); });
            if (m_work.empty())
                return;
            next = std::move(m_work.front());
            m_work.pop_front();
        }
        next();
    }
}

} // namespace sound
