#include "files/scorefile.h"

#include "controls/commanderror.h"
#include "files/atomicfile.h"
#include "text/cp932.h"

#include <QFile>
#include <QFileInfo>

namespace files {

namespace {

[[noreturn]] void failOpen(const QString &path, const QString &reason)
{
    throw CommandError(u"「" + path + u"」を開けません。\n" + reason);
}

QString unencodableReason(const QString &text, qsizetype at)
{
    const char32_t character = QStringView(text).mid(at).toUcs4().at(0);
    const qsizetype line = QStringView(text).left(at).count(u'\n') + 1;
    const QString code = QString::number(uint(character), 16).toUpper().rightJustified(4, u'0');
    // A character that draws nothing, or breaks the message's line, is named by its code alone.
    const QChar::Category category = QChar::category(character);
    const bool drawn = QChar::isPrint(character) && category != QChar::Separator_Line
        && category != QChar::Separator_Paragraph;
    const QString shown = drawn
        ? QString(u"「" + QString::fromUcs4(&character, 1) + u"」(U+" + code + u')')
        : QString(u" U+" + code + u" (見えない文字)");
    return QStringLiteral("%1 行目の文字%2 は Shift-JIS で保存できません。")
        .arg(QString::number(line), shown);
}

} // namespace

QString readScoreFile(const QString &path)
{
    // A folder or a device is never a score; reading a pipe would also block the window.
    const QFileInfo info(path);
    if (info.isDir())
        failOpen(path, QStringLiteral("フォルダーです。"));
    if (!info.isFile())
        failOpen(path, QStringLiteral("通常のファイルではありません。"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        failOpen(path, file.errorString());
    // Reading one byte past the limit tells a file that is too large without reading all of it.
    const QByteArray bytes = file.read(maximumScoreBytes + 1);
    if (file.error() != QFileDevice::NoError)
        failOpen(path, file.errorString());
    if (bytes.size() > maximumScoreBytes)
        failOpen(path,
            QStringLiteral("ファイルが大きすぎます。開けるのは %1 MiB までです。")
                .arg(maximumScoreBytes / (1024 * 1024)));
    QString text = cp932::decode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

void writeScoreFile(const QString &path, const QString &text)
{
    const cp932::Encoded encoded = cp932::encode(text);
    if (encoded.firstUnencodable >= 0)
        failSave(path, unencodableReason(text, encoded.firstUnencodable));

    writeFileAtomically(path, encoded.bytes);
}

} // namespace files
