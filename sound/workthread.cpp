#include "sound/workthread.h"

namespace sound {

WorkThread::WorkThread(QThread::Priority priority)
{
    m_worker.moveToThread(&m_thread);
    m_thread.start(priority);
}

WorkThread::~WorkThread()
{
    // Queued behind the work handed over, which it lets run first.
    post([] { QThread::currentThread()->quit(); });
    m_thread.wait();
}

void WorkThread::post(std::function<void()> work)
{
    QMetaObject::invokeMethod(&m_worker, std::move(work), Qt::QueuedConnection);
}

} // namespace sound
