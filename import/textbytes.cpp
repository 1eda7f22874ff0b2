/*
 * Decodes the bytes as UTF-8 when they are valid, and as CP932 otherwise. It then keeps only
 * printable characters and trims the ends.
 */
#include "import/textbytes.h"

#include "text/cp932.h"

#include <QList>
#include <QStringDecoder>

namespace imports {

QString textOfBytes(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(bytes);
    if (utf8.hasError())
        decoded = cp932::decode(bytes);
    QString text;
    const QList<uint> characters = decoded.toUcs4();
    for (const char32_t c : characters) {
        // Code points below space, DEL, and any code point cp932 reports as reserved are dropped
        // one at a time; the rest keep their order.
        if (c < 0x20 || c == 0x7F || cp932::isReservedCodePoint(c))
            continue;
        text += QString::fromUcs4(&c, 1);
    }
    return text.trimmed();
}

} // namespace imports
