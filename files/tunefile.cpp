#include "files/tunefile.h"

#include "controls/commanderror.h"

#include <QFile>
#include <QFileInfo>

namespace files {

using namespace Qt::Literals::StringLiterals;

QString unreadableTuneMessage(const QString &path, const QString &reason)
{
    return u"「" + path + u"」を読み込めません。\n" + reason;
}

QByteArray readTuneBytes(const QString &path, qint64 limit)
{
    const auto fail = [&path](const QString &reason) {
        throw CommandError(unreadableTuneMessage(path, reason));
    };
    // A folder or a device is never a tune; reading a pipe would also block the window.
    const QFileInfo info(path);
    if (!info.exists())
        fail(u"ファイルがありません。"_s);
    if (info.isDir())
        fail(u"フォルダーです。"_s);
    if (!info.isFile())
        fail(u"通常のファイルではありません。"_s);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(file.errorString());
    const QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError)
        fail(file.errorString());
    return bytes;
}

} // namespace files
