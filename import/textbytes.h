// The text of a name or title stored as bytes of no declared encoding, as MIDI files store them:
// UTF-8 where the bytes are valid UTF-8, Shift-JIS (CP932) otherwise, which is what Japanese
// programs write. Bytes that neither reads, and control characters, are left out.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace imports {

QString textOfBytes(QByteArrayView bytes);

} // namespace imports
