// Any bytes a score file holds decode to text that saves back to the same bytes.
//
// The expected result is built from the input one character at a time, as in tst_cp932's
// random round trip: a byte pair that decodes on its own to one character is a double-byte
// character, anything else is a single byte, read here from CP932's single-byte table rather
// than from the decoder. Every byte must come back unchanged, except inside a double-byte
// character on a lead byte of CP932's duplicate codes (0x87, 0xED, 0xEE, 0xFA), which may come
// back as the standard code of the same character.
#include "text/cp932.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The only bytes a double-byte character starts with.
bool isLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool isDuplicateLeadByte(unsigned char byte)
{
    return byte == 0x87 || byte == 0xED || byte == 0xEE || byte == 0xFA;
}

// The character a byte stands for on its own: ASCII and half-width katakana are themselves, any
// other byte (NUL, a lead byte without its second byte, ...) is kept as its reserved code point.
char32_t singleByteCharacter(unsigned char byte)
{
    if (byte >= 0x01 && byte <= 0x7F)
        return byte;
    if (byte >= 0xA1 && byte <= 0xDF)
        return 0xFF61 + (byte - 0xA1);
    return cp932::reservedCodePoint(byte);
}

void check(bool condition, const char *what, const QByteArray &bytes)
{
    if (condition)
        return;
    std::fprintf(stderr, "%s\nbytes: %s\n", what, bytes.toHex(' ').constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = cp932::decode(bytes);
    const cp932::Encoded encoded = cp932::encode(text);

    check(encoded.firstUnencodable == -1, "decoded text does not encode", bytes);
    check(cp932::byteLength(text) == encoded.bytes.size(), "byteLength is not the encoded size",
        bytes);

    QString expectedText;
    QByteArray expectedBytes;
    for (qsizetype i = 0; i < bytes.size();) {
        const QString pair = i + 1 < bytes.size() && isLeadByte(uchar(bytes[i]))
            ? cp932::decode(bytes.sliced(i, 2))
            : QString();
        if (pair.size() == 1) {
            if (isDuplicateLeadByte(uchar(bytes[i]))) {
                const QByteArray standard = cp932::encode(pair).bytes;
                check(standard.size() == 2 && cp932::decode(standard) == pair,
                    "a duplicate code comes back as another character", bytes);
                expectedBytes += standard;
            } else {
                expectedBytes += bytes.sliced(i, 2);
            }
            expectedText += pair;
            i += 2;
        } else {
            const char32_t c = singleByteCharacter(uchar(bytes[i]));
            expectedText += QString::fromUcs4(&c, 1);
            expectedBytes += bytes[i];
            i += 1;
        }
    }
    check(text == expectedText, "decoding differs from decoding character by character", bytes);
    check(encoded.bytes == expectedBytes,
        "saved bytes differ from the input outside duplicate codes", bytes);
    return 0;
}
