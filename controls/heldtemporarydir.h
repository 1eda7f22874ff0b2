// A temporary folder of this process's own, held by a lock file inside it for as long as it
// exists. A folder that outlives its process (killed, crashed, the machine lost power) keeps a lock
// file whose process has gone, which tells the next start that nobody uses it any more
// (files/temporarysweep.h removes such folders).
#pragma once

#include <QLockFile>
#include <QString>
#include <QTemporaryDir>
#include <optional>

class HeldTemporaryDir {
public:
    // The lock file's name inside every held folder.
    static QString lockFileName();

    // A new folder named after the program in the temporary folder, as QTemporaryDir makes it;
    // not valid when the folder or its lock could not be made, and then nothing is left behind.
    HeldTemporaryDir();

    bool isValid() const { return m_lock.has_value(); }
    QString path() const { return m_folder.path(); }
    QString filePath(const QString &fileName) const { return m_folder.filePath(fileName); }
    QString errorString() const { return m_error; }

private:
    QTemporaryDir m_folder;
    // Declared after the folder so that it is released before the folder is removed.
    std::optional<QLockFile> m_lock;
    QString m_error;
};
