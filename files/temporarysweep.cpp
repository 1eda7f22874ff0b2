#include "files/temporarysweep.h"

#include "controls/heldtemporarydir.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <unistd.h>

namespace files {

namespace {

// Whether no running copy holds the folder. A stale lock is taken over, so that another copy
// sweeping at the same moment leaves the folder alone while this one removes it.
bool isStale(const QString &folder, QLockFile &lock)
{
    if (QFileInfo::exists(lock.fileName())) {
        // Only the lock's process decides: a live copy's lock is never too old.
        lock.setStaleLockTime(0);
        return lock.tryLock(0);
    }
    const QDateTime changed = QFileInfo(folder).lastModified();
    return changed.secsTo(QDateTime::currentDateTime()) >= unlockedFolderAge.count();
}

// Empties the folder but for its lock, so that it stays held meanwhile, then removes the lock and
// the folder. removeRecursively() follows no symbolic link inside the folder.
bool removeHeldFolder(const QString &folder, QLockFile &lock)
{
    const QString lockPath = QFileInfo(lock.fileName()).absoluteFilePath();
    bool emptied = true;
    const QFileInfoList contents = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &content : contents) {
        const QString path = content.absoluteFilePath();
        if (path == lockPath)
            continue;
        const bool gone = content.isDir() && !content.isSymLink() ? QDir(path).removeRecursively()
                                                                  : QFile::remove(path);
        emptied = emptied && gone;
    }
    lock.unlock();
    return emptied && QDir().rmdir(folder);
}

} // namespace

QStringList removeStaleTemporaryFolders(const QString &tempPath, const QString &prefix)
{
    const QRegularExpression name(
        u'^' + QRegularExpression::escape(prefix) + QStringLiteral("-[A-Za-z0-9]{6}$"));
    QStringList removed;
    const QFileInfoList entries = QDir(tempPath).entryInfoList(
        { prefix + QStringLiteral("-*") }, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (!name.match(entry.fileName()).hasMatch() || entry.isSymLink() || !entry.isDir()
            || entry.ownerId() != ::geteuid())
            continue;
        const QString folder = entry.absoluteFilePath();
        QLockFile lock(QDir(folder).filePath(HeldTemporaryDir::lockFileName()));
        if (!isStale(folder, lock))
            continue;
        if (removeHeldFolder(folder, lock))
            removed << folder;
    }
    return removed;
}

} // namespace files
