#include "files/atomicfile.h"

#include "controls/commanderror.h"

#include <QSaveFile>

namespace files {

void failSave(const QString &path, const QString &reason)
{
    throw CommandError(u"「" + path + u"」を保存できません。\n" + reason);
}

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Unbuffered, a short write comes back to this loop, whose next write then fails with the
    // system's reason (a full disk, say); through Qt's buffer the reason was lost.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        failSave(path, file.errorString());
    // QSaveFile can report a commit as done after a write that failed on a full disk, so every
    // write is checked before committing.
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            failSave(path, reason);
        }
        done += written;
    }
    if (!file.commit())
        failSave(path, file.errorString());
}

} // namespace files
