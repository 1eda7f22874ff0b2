// A thread of the sound's own that runs the work handed to it, one piece after another in the
// order it was handed: loading the synth and the output after the window's first paint, opening
// and closing the microphone. The GUI thread hands work over and never waits for it, except as
// the thread ends, which runs all the work handed over before.
//
// The thread and its queue are the standard library's rather than Qt's event loop, so that
// ThreadSanitizer sees each hand-over and the thread's end (Qt's own locks are invisible to it).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace sound {

class WorkThread {
public:
    WorkThread();
    // Runs the work handed over, then ends the thread.
    ~WorkThread();
    WorkThread(const WorkThread &) = delete;
    WorkThread &operator=(const WorkThread &) = delete;

    void post(std::function<void()> work);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_handed;
    std::deque<std::function<void()>> m_work;
    bool m_ending = false;
    std::thread m_thread; // last: it starts once the queue is there
};

} // namespace sound
