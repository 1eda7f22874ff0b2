// What decoding a byte string and saving it again must give, worked out one character at a time
// so that it does not lean on decoding the string as a whole: a byte pair that decodes on its own
// to one character is a double-byte character, anything else is a single byte, read from CP932's
// single-byte table rather than from the decoder. Every byte comes back unchanged, except inside
// a double-byte character on a lead byte of CP932's duplicate codes, which comes back as the
// standard code of the same character.
#pragma once

#include "text/cp932.h"

#include <QByteArray>
#include <QString>

namespace cp932roundtrip {

// The only bytes a double-byte character starts with.
inline bool isLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Lead bytes of CP932's duplicate codes: pairs that decode to a character whose standard code
// is another pair (NEC row 13 symbols at 87xx, NEC-selected IBM extensions at EDxx and EExx,
// and at FAxx the small roman numerals and three symbols that are also in JIS X 0208). The IBM
// extensions at FBxx and FCxx are themselves the standard codes.
inline bool isDuplicateLeadByte(unsigned char byte)
{
    return byte == 0x87 || byte == 0xED || byte == 0xEE || byte == 0xFA;
}

// The character a byte stands for on its own: ASCII and half-width katakana are themselves, any
// other byte (NUL, a lead byte without its second byte, ...) is kept as its reserved code point.
inline char32_t singleByteCharacter(unsigned char byte)
{
    if (byte >= 0x01 && byte <= 0x7F)
        return byte;
    if (byte >= 0xA1 && byte <= 0xDF)
        return 0xFF61 + (byte - 0xA1);
    return cp932::reservedCodePoint(byte);
}

struct Expected {
    QString text;
    QByteArray bytes;
};

inline Expected expected(const QByteArray &bytes)
{
    Expected result;
    for (qsizetype i = 0; i < bytes.size();) {
        const QString pair = i + 1 < bytes.size() && isLeadByte(uchar(bytes[i]))
            ? cp932::decode(bytes.sliced(i, 2))
            : QString();
        if (pair.size() == 1) {
            // A duplicate code may only come back as two bytes that read as the same character;
            // anything else keeps the input's pair here, so that the saved bytes differ from it.
            const QByteArray standard = cp932::encode(pair).bytes;
            const bool standardReadsBack = standard.size() == 2 && cp932::decode(standard) == pair;
            result.bytes += isDuplicateLeadByte(uchar(bytes[i])) && standardReadsBack
                ? standard
                : bytes.sliced(i, 2);
            result.text += pair;
            i += 2;
        } else {
            const char32_t c = singleByteCharacter(uchar(bytes[i]));
            result.text += QString::fromUcs4(&c, 1);
            result.bytes += bytes[i];
            i += 1;
        }
    }
    return result;
}

} // namespace cp932roundtrip
