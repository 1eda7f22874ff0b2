#include "controls/heldtemporarydir.h"

QString HeldTemporaryDir::lockFileName()
{
    return QStringLiteral("running.lock");
}

HeldTemporaryDir::HeldTemporaryDir()
{
    if (!m_folder.isValid()) {
        m_error = m_folder.errorString();
        return;
    }
    m_lock.emplace(m_folder.filePath(lockFileName()));
    // The folder is new, so nobody else can hold its lock: the only failure is a write error.
    if (!m_lock->tryLock(0)) {
        m_error = QStringLiteral("ロックファイルを作れません");
        m_lock.reset();
        m_folder.remove();
    }
}
