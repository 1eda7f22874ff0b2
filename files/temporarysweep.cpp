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
        // Everything but the lock goes first, so that the folder stays held while it is emptied.
        // removeRecursively() does not follow symbolic links inside the folder.
        bool emptied = true;
        const QFileInfoList contents = QDir(folder).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo &content : contents) {
            if (content.absoluteFilePath() == QFileInfo(lock.fileName()).absoluteFilePath())
                continue;
            emptied = (content.isDir() && !content.isSymLink()
                              ? QDir(content.absoluteFilePath()).removeRecursively()
                              : QFile::remove(content.absoluteFilePath()))
                && emptied;
        }
        lock.unlock();
        QFile::remove(lock.fileName());
        if (emptied && QDir().rmdir(folder))
            removed << folder;
    }
    return removed;
}

} // namespace files
