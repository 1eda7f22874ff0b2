#include "text/cp932.h"

#include <QChar>
#include <QSysInfo>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <stdexcept>
#include <string>

namespace cp932 {
namespace {

// glibc's converter is used rather than Qt's: it reports every byte and character it cannot
// convert, where Qt's converters substitute silently. It reads and writes QString's storage
// directly, so it is given UTF-16 in this machine's byte order.
constexpr const char *utf16Name
    = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
constexpr const char *cp932Name = "CP932";

constexpr qsizetype unitSize = qsizetype(sizeof(char16_t));

// An open iconv descriptor for one direction. Each thread opens one per direction on first use
// and keeps it: byteLength runs on every note entered, and opening a descriptor costs far more
// than converting a line.
class Converter {
public:
    Converter(const char *to, const char *from) : m_cd(iconv_open(to, from))
    {
        if (m_cd == failed())
            throw std::runtime_error(std::string("Cannot convert from ") + from + " to " + to + ": "
                + std::strerror(errno));
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // Returns the descriptor in its initial state, whatever the last conversion left behind.
    iconv_t reset()
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        return m_cd;
    }

private:
    static iconv_t failed() { return reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1)); }

    iconv_t m_cd;
};

Converter &decoder()
{
    thread_local Converter converter(utf16Name, cp932Name);
    return converter;
}

Converter &encoder()
{
    thread_local Converter converter(cp932Name, utf16Name);
    return converter;
}

// NUL, which the text widget cannot hold, and the bytes CP932 leaves undefined as first bytes.
constexpr bool neverStartsCharacter(unsigned char byte)
{
    return byte == 0x00 || byte == 0x80 || byte == 0xA0 || byte >= 0xFD;
}

[[noreturn]] void conversionFailed(int error)
{
    throw std::runtime_error(std::string("CP932 conversion failed: ") + std::strerror(error));
}

// Builds the decoded text in a QString whose size is its capacity; `used` counts the units
// written so far.
class DecodeBuffer {
public:
    explicit DecodeBuffer(qsizetype initialSize) { m_text.resize(initialSize); }

    char16_t *end() { return reinterpret_cast<char16_t *>(m_text.data()) + m_used; }
    qsizetype room() const { return m_text.size() - m_used; }
    qsizetype used() const { return m_used; }
    void setEnd(const char *end)
    {
        m_used = (end - reinterpret_cast<const char *>(m_text.constData())) / unitSize;
    }

    void reserveRoom(qsizetype units)
    {
        if (room() < units)
            m_text.resize(std::max(m_text.size() + m_text.size() / 2, m_used + units));
    }

    void appendReserved(unsigned char byte)
    {
        reserveRoom(2);
        const char32_t c = reservedCodePoint(byte);
        char16_t *out = end();
        out[0] = QChar::highSurrogate(c);
        out[1] = QChar::lowSurrogate(c);
        m_used += 2;
    }

    // The converter turns NUL bytes into U+0000, which the text widget cannot hold; this widens
    // each U+0000 from `from` on into the reserved code point for byte 0, in one backward pass.
    void replaceNulsFrom(qsizetype from)
    {
        const char16_t *begin = reinterpret_cast<const char16_t *>(m_text.constData());
        const qsizetype nuls = std::count(begin + from, begin + m_used, u'\0');
        if (nuls == 0)
            return;
        reserveRoom(nuls);
        char16_t *units = reinterpret_cast<char16_t *>(m_text.data());
        const char16_t high = QChar::highSurrogate(reservedCodePoint(0));
        const char16_t low = QChar::lowSurrogate(reservedCodePoint(0));
        qsizetype read = m_used;
        qsizetype write = m_used + nuls;
        while (read > from && write > read) {
            const char16_t unit = units[--read];
            if (unit == u'\0') {
                units[--write] = low;
                units[--write] = high;
            } else {
                units[--write] = unit;
            }
        }
        m_used += nuls;
    }

    QString take()
    {
        m_text.resize(m_used);
        return std::move(m_text);
    }

private:
    QString m_text;
    qsizetype m_used = 0;
};

} // namespace

QString decode(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QString();

    iconv_t cd = decoder().reset();
    // Every valid sequence gives one UTF-16 unit for one or two bytes, so the input's size is
    // room enough until reserved code points, two units each, come in.
    DecodeBuffer text(bytes.size());
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    while (inLeft > 0) {
        // Bytes that are never valid where a character starts are kept without asking the
        // converter: a run of them, as in a binary file, would otherwise cost a call each.
        while (inLeft > 0 && neverStartsCharacter(static_cast<unsigned char>(*in))) {
            text.appendReserved(static_cast<unsigned char>(*in));
            ++in;
            --inLeft;
        }
        if (inLeft == 0)
            break;

        const qsizetype start = text.used();
        char *out = reinterpret_cast<char *>(text.end());
        size_t outLeft = size_t(text.room() * unitSize);
        const size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        const int error = result == size_t(-1) ? errno : 0;
        text.setEnd(out);
        text.replaceNulsFrom(start);
        if (error == 0)
            break;
        if (error == E2BIG) {
            text.reserveRoom(qsizetype(inLeft) + 2);
        } else if (error == EILSEQ || error == EINVAL) {
            // The byte at `in` starts no valid sequence (EINVAL: a lead byte at the very end).
            // Keep it, and go on with the byte after it, which may well start a character.
            text.appendReserved(static_cast<unsigned char>(*in));
            ++in;
            --inLeft;
            cd = decoder().reset();
        } else {
            conversionFailed(error);
        }
    }
    return text.take();
}

Encoded encode(QStringView text)
{
    Encoded result;
    if (text.isEmpty())
        return result;

    iconv_t cd = encoder().reset();
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    QByteArray &bytes = result.bytes;
    // A unit takes at most two bytes (a surrogate pair, two units, takes one), so twice the
    // length always suffices; the output is cut to its real length at the end.
    bytes.resize(size * 2);
    qsizetype used = 0;
    auto unencodable = [&](qsizetype pos) {
        if (result.firstUnencodable < 0)
            result.firstUnencodable = pos;
        bytes[used++] = '?';
    };

    // How many units to hand the converter at once. When it meets a character it cannot
    // convert, glibc redoes the work of up to some thousands of units behind it, so after each
    // such character the next chunks start small and grow again while they convert cleanly.
    constexpr qsizetype chunkAfterError = 64;
    qsizetype chunk = size;
    qsizetype pos = 0;
    while (pos < size) {
        // CP932 holds nothing outside the BMP, so surrogates never go to the converter: a
        // reserved code point is written as the byte it stands for, anything else as '?'.
        const char16_t unit = units[pos];
        if (QChar::isSurrogate(unit)) {
            char32_t c = unit;
            if (QChar::isHighSurrogate(unit) && pos + 1 < size
                && QChar::isLowSurrogate(units[pos + 1]))
                c = QChar::surrogateToUcs4(unit, units[pos + 1]);
            if (isReservedCodePoint(c))
                bytes[used++] = char(c - firstReservedCodePoint);
            else
                unencodable(pos);
            pos += QChar::requiresSurrogates(c) ? 2 : 1;
            continue;
        }

        const qsizetype limit = std::min(size, pos + chunk);
        qsizetype runEnd = pos + 1;
        while (runEnd < limit && !QChar::isSurrogate(units[runEnd]))
            ++runEnd;
        char *in = const_cast<char *>(reinterpret_cast<const char *>(units + pos));
        size_t inLeft = size_t((runEnd - pos) * unitSize);
        char *out = bytes.data() + used;
        size_t outLeft = size_t(bytes.size() - used);
        const size_t converted = iconv(cd, &in, &inLeft, &out, &outLeft);
        const int error = converted == size_t(-1) ? errno : 0;
        pos = (in - reinterpret_cast<const char *>(units)) / unitSize;
        used = out - bytes.data();
        if (error == 0) {
            chunk = std::min(size, chunk * 2);
        } else if (error == EILSEQ) {
            // The character at `pos` is not in CP932.
            unencodable(pos);
            ++pos;
            chunk = chunkAfterError;
            cd = encoder().reset();
        } else if (error == E2BIG) {
            bytes.resize(bytes.size() + qsizetype(inLeft) + 2);
        } else {
            conversionFailed(error);
        }
    }
    bytes.resize(used);
    return result;
}

namespace {

// The CP932 length of a character the score is mostly written in, known without the converter,
// or 0 for one it must be asked about: ASCII and the half-width katakana take one byte, the kana
// and the full-width forms of ASCII two. Note entry measures the last line at every note.
int knownLength(char16_t unit)
{
    if (unit < 0x80 || (unit >= 0xFF61 && unit <= 0xFF9F))
        return 1;
    if ((unit >= 0x3041 && unit <= 0x3093) || (unit >= 0x30A1 && unit <= 0x30F6)
        || (unit >= 0xFF01 && unit <= 0xFF5E))
        return 2;
    return 0;
}

} // namespace

qsizetype byteLength(QStringView text)
{
    qsizetype length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int known = knownLength(text.at(i).unicode());
        // CP932 has no shift states, so the rest converts the same on its own.
        if (known == 0)
            return length + encode(text.sliced(i)).bytes.size();
        length += known;
    }
    return length;
}

} // namespace cp932
