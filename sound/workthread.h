// A thread of the sound's own that runs the work handed to it, one piece after another in the
// order it was handed: loading the synth and the output after the window's first paint, opening
// and closing the microphone. The GUI thread hands work over and never waits for it, except as
// the thread ends, which runs all the work handed over before.
#pragma once

#include <QObject>
#include <QThread>
#include <functional>

namespace sound {

class WorkThread {
public:
    explicit WorkThread(QThread::Priority priority = QThread::InheritPriority);
    // Runs the work handed over, then ends the thread.
    ~WorkThread();
    WorkThread(const WorkThread &) = delete;
    WorkThread &operator=(const WorkThread &) = delete;

    void post(std::function<void()> work);

private:
    QThread m_thread;
    QObject m_worker; // lives on m_thread: what is queued to it runs there
};

} // namespace sound
