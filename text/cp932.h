// Conversion between Shift-JIS (Microsoft code page 932) bytes and the text widget's characters.
//
// Decoding is lossless: a byte that starts no valid CP932 sequence (NUL, a stray lead byte,
// 0x80, 0xA0, 0xFD to 0xFF, ...) becomes a reserved code point that stands for that byte and
// encodes back to it, so a file opened and saved unedited keeps every byte. The only bytes that
// change are CP932's duplicate codes, which encode back in their standard form.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace cp932 {

// Reserved code points U+10FF00 + byte, in the supplementary private use area, far from the
// user-defined range U+E000..U+E757 that CP932 maps F040..F9FC to.
constexpr char32_t firstReservedCodePoint = 0x10FF00;
constexpr char32_t reservedCodePoint(unsigned char byte)
{
    return firstReservedCodePoint + byte;
}
constexpr bool isReservedCodePoint(char32_t c)
{
    return c >= firstReservedCodePoint && c <= firstReservedCodePoint + 0xFF;
}

QString decode(QByteArrayView bytes);

struct Encoded {
    QByteArray bytes;
    // Index in the text of the first character CP932 cannot hold, or -1 when there is none.
    // Each such character is written as one '?' byte in bytes, so bytes.size() is still the
    // length the text would have.
    qsizetype firstUnencodable = -1;
};
Encoded encode(QStringView text);

// Length in CP932 bytes; a character CP932 cannot hold counts as one byte.
qsizetype byteLength(QStringView text);

} // namespace cp932
