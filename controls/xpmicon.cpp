#include "controls/xpmicon.h"

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <vector>

QIcon xpmIcon(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return QIcon();
    const QByteArray source = file.readAll();
    // The quoted strings of the C array, in order; the icons' strings hold no quotes of their own.
    std::vector<QByteArray> strings;
    for (qsizetype open = source.indexOf('"'); open >= 0; open = source.indexOf('"', open)) {
        const qsizetype close = source.indexOf('"', open + 1);
        if (close < 0)
            break;
        strings.push_back(source.sliced(open + 1, close - open - 1));
        open = close + 1;
    }
    std::vector<const char *> lines;
    for (const QByteArray &string : strings)
        lines.push_back(string.constData());
    lines.push_back(nullptr);
    return QIcon(QPixmap::fromImage(QImage(lines.data())));
}
