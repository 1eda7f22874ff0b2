#include "import/abctunes.h"

#include "text/cp932.h"

#include <QHash>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace imports {

namespace {

using namespace Qt::Literals::StringLiterals;

// Calls read(line, lineWithItsBreak) for each line of bytes, a line ending at LF, CR or CR LF,
// until read returns false.
template<typename Read>
void forEachByteLine(QByteArrayView bytes, Read read)
{
    const char *const data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype start = 0;
    while (start < size) {
        // A file of 32 MiB is tens of millions of bytes: the end of a line is looked for with
        // memchr, and a carriage return before it only within the line.
        const void *const lf = std::memchr(data + start, '\n', std::size_t(size - start));
        const qsizetype lineFeed = lf ? static_cast<const char *>(lf) - data : size;
        const void *const cr = std::memchr(data + start, '\r', std::size_t(lineFeed - start));
        const qsizetype end = cr ? static_cast<const char *>(cr) - data : lineFeed;
        qsizetype next = end;
        if (next < bytes.size())
            next += bytes.at(next) == '\r' && next + 1 < bytes.size() && bytes.at(next + 1) == '\n'
                ? 2
                : 1;
        if (!read(bytes.sliced(start, end - start), bytes.sliced(start, next - start)))
            return;
        start = next;
    }
}

// How the file's bytes are read, decided once for the whole file.
class AbcCharset {
public:
    explicit AbcCharset(QByteArrayView bytes);
    QString decode(QByteArrayView bytes) const;
    // Whether ASCII bytes read as themselves.
    bool readsAsciiAsItself() const { return m_kind != Kind::Named; }

private:
    enum class Kind { Utf8, Named, Cp932, Latin1 };
    Kind m_kind = Kind::Utf8;
    QByteArray m_name; // for Named: a charset Qt knows
};

// Decoded a piece at a time into one small buffer: a file of megabytes needs no text as large
// just to be told.
bool isUtf8(QByteArrayView bytes)
{
    constexpr qsizetype piece = 64 * 1024;
    QStringDecoder utf8(QStringDecoder::Utf8);
    std::vector<QChar> buffer(std::size_t(utf8.requiredSpace(piece)));
    for (qsizetype at = 0; at < bytes.size() && !utf8.hasError(); at += piece)
        utf8.appendToBuffer(buffer.data(), bytes.sliced(at, std::min(piece, bytes.size() - at)));
    // A sequence the last piece leaves unfinished is an error too.
    utf8.appendToBuffer(buffer.data(), QByteArrayView());
    return !utf8.hasError();
}

// Whether the bytes read as CP932 with nothing but characters a text holds: no byte that starts
// no CP932 sequence, no user-defined character, no control but tabs and line breaks.
bool isPlainCp932(QByteArrayView bytes)
{
    const QString text = cp932::decode(bytes);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isSurrogate(c) || (c >= 0xE000 && c <= 0xF8FF) || c == 0x7F
            || (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r'))
            return false;
    }
    return true;
}

// The name in the file's first "%abc-charset" or "I:abc-charset" field, lower case; empty when
// it has none.
QByteArray charsetField(QByteArrayView bytes)
{
    QByteArray name;
    forEachByteLine(bytes, [&](QByteArrayView line, QByteArrayView) {
        for (const QByteArrayView field : { "%abc-charset"_ba, "I:abc-charset"_ba }) {
            if (line.startsWith(field)) {
                name = line.sliced(field.size()).trimmed().toByteArray().toLower();
                if (const qsizetype end = name.indexOf(' '); end >= 0)
                    name.truncate(end);
                return false;
            }
        }
        return true;
    });
    return name;
}

AbcCharset::AbcCharset(QByteArrayView bytes)
{
    if (isUtf8(bytes))
        return;
    const QByteArray field = charsetField(bytes);
    if (field == "utf-8" || field == "utf8") {
        m_kind = Kind::Utf8; // the field is believed; what is not UTF-8 shows as U+FFFD
    } else if (field == "shift_jis" || field == "shift-jis" || field == "sjis" || field == "cp932"
        || field == "ms932" || field == "windows-31j") {
        m_kind = Kind::Cp932;
    } else if (field == "iso-8859-1" || field == "latin1" || field == "latin-1") {
        m_kind = Kind::Latin1;
    } else if (!field.isEmpty() && QStringDecoder(field.constData()).isValid()) {
        m_kind = Kind::Named;
        m_name = field;
    } else {
        m_kind = isPlainCp932(bytes) ? Kind::Cp932 : Kind::Latin1;
    }
}

QString AbcCharset::decode(QByteArrayView bytes) const
{
    switch (m_kind) {
    case Kind::Utf8:
        return QStringDecoder(QStringDecoder::Utf8).decode(bytes);
    case Kind::Named:
        return QStringDecoder(m_name.constData()).decode(bytes);
    case Kind::Cp932: {
        // A byte CP932 does not read is left out of a title, as it could not be saved.
        const QList<uint> characters = cp932::decode(bytes).toUcs4();
        QString text;
        for (const char32_t c : characters) {
            if (!cp932::isReservedCodePoint(c))
                text += QString::fromUcs4(&c, 1);
        }
        return text;
    }
    case Kind::Latin1:
        break;
    }
    return QString::fromLatin1(bytes);
}

// ABC's mnemonics for the letters of Western European names that 7-bit files could not hold: an
// accent mark before a letter ("\'e" is é), and a few letters and ligatures of two characters.
const QHash<QChar, char16_t> combiningMarks = {
    { u'`', u'\u0300' },
    { u'\'', u'\u0301' },
    { u'^', u'\u0302' },
    { u'~', u'\u0303' },
    { u'"', u'\u0308' },
    { u'c', u'\u0327' },
    { u'u', u'\u0306' },
    { u'v', u'\u030C' },
    { u'H', u'\u030B' },
};
const QHash<QString, QString> letterMnemonics = {
    { QStringLiteral("aa"), QStringLiteral("å") },
    { QStringLiteral("AA"), QStringLiteral("Å") },
    { QStringLiteral("/o"), QStringLiteral("ø") },
    { QStringLiteral("/O"), QStringLiteral("Ø") },
    { QStringLiteral("ss"), QStringLiteral("ß") },
    { QStringLiteral("ae"), QStringLiteral("æ") },
    { QStringLiteral("AE"), QStringLiteral("Æ") },
    { QStringLiteral("oe"), QStringLiteral("œ") },
    { QStringLiteral("OE"), QStringLiteral("Œ") },
};

// The code point of "\uXXXX" or "\UXXXXXXXX" starting at `at` (the backslash), or 0.
char32_t unicodeEscape(QStringView text, qsizetype at)
{
    const qsizetype digits = text.at(at + 1) == u'u' ? 4 : text.at(at + 1) == u'U' ? 8 : 0;
    if (digits == 0 || at + 2 + digits > text.size())
        return 0;
    bool ok = false;
    const uint code = text.sliced(at + 2, digits).toUInt(&ok, 16);
    return ok && code > 0 && code <= 0x10FFFF && !QChar::isSurrogate(code) ? code : 0;
}

// A field's text as the user is to read it: up to its comment (an unescaped "%"), with the
// escapes worked out, without spaces around it.
QString fieldText(QStringView field)
{
    QString text;
    text.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        if (c == u'%')
            break;
        if (c != u'\\' || i + 1 == field.size()) {
            text += c;
            continue;
        }
        const QChar next = field.at(i + 1);
        if (next == u'%' || next == u'\\') {
            text += next;
            i += 1;
        } else if (const char32_t code = unicodeEscape(field, i)) {
            text += QString::fromUcs4(&code, 1);
            i += next == u'u' ? 5 : 9;
        } else if (i + 2 < field.size()
            && letterMnemonics.contains(field.sliced(i + 1, 2).toString())) {
            text += letterMnemonics.value(field.sliced(i + 1, 2).toString());
            i += 2;
        } else if (i + 2 < field.size() && combiningMarks.contains(next)
            && field.at(i + 2).isLetter()) {
            text += field.at(i + 2);
            text += QChar(combiningMarks.value(next));
            i += 2;
        } else {
            text += c;
        }
    }
    return text.normalized(QString::NormalizationForm_C).trimmed();
}

// The number of an "X:" field as written: the digits it starts with, after spaces, without the
// zeros before them. The digits are ASCII in every charset this program reads them by.
QString tuneNumber(QByteArrayView field)
{
    // Spaces as Latin-1 has them, the no-break space and the next-line control among them.
    while (!field.isEmpty() && QChar::isSpace(static_cast<unsigned char>(field.front())))
        field = field.sliced(1);
    qsizetype digits = 0;
    while (digits < field.size() && field.at(digits) >= '0' && field.at(digits) <= '9')
        ++digits;
    field = field.first(digits);
    while (field.size() > 1 && field.startsWith('0'))
        field = field.sliced(1);
    return QString::fromLatin1(field);
}

// A field's text as fieldText() gives it, read by charset: a field of plain ASCII with no comment
// and no escape, as most titles are, is its own text without spaces around it.
QString fieldText(QByteArrayView field, const AbcCharset &charset)
{
    const bool plain = charset.readsAsciiAsItself()
        && std::all_of(field.begin(), field.end(),
            [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '%' && c != '\\'; });
    return plain ? QString::fromLatin1(field.trimmed()) : fieldText(charset.decode(field));
}

bool isBlank(QByteArrayView line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// The file's bytes after a byte order mark.
QByteArrayView withoutMark(QByteArrayView bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
}

} // namespace

QList<AbcTune> abcTunes(QByteArrayView bytes)
{
    bytes = withoutMark(bytes);
    const AbcCharset charset(bytes);
    QList<AbcTune> tunes;
    // Room for every tune at once: a file of hundreds of thousands would otherwise move the list
    // again and again as it grows.
    tunes.reserve(bytes.count("\nX:") + 1);
    qsizetype line = 0;
    bool inTune = false;
    // Whether the line before was the title, which a "+:" field continues.
    bool afterTitle = false;
    QString title;
    const auto endTune = [&] {
        if (inTune)
            tunes.last().title = title.isEmpty() ? tunes.last().number : title;
        inTune = false;
        afterTitle = false;
    };
    forEachByteLine(bytes, [&](QByteArrayView text, QByteArrayView withBreak) {
        const qsizetype start = withBreak.data() - bytes.data();
        const qsizetype end = start + withBreak.size();
        ++line;
        if (text.startsWith("X:")) {
            endTune();
            tunes.append(AbcTune { tuneNumber(text.sliced(2)), {}, line - 1, end, end });
            title.clear();
            inTune = true;
            return true;
        }
        if (isBlank(text)) {
            endTune();
            return true;
        }
        if (inTune)
            tunes.last().bodyEnd = end;
        if (inTune && text.startsWith("T:") && title.isEmpty()) {
            title = fieldText(text.sliced(2), charset);
            afterTitle = true;
            return true;
        }
        if (afterTitle && text.startsWith("+:")) {
            title = QString(title + u' ' + fieldText(text.sliced(2), charset)).trimmed();
            return true;
        }
        // A comment line between the title and its continuation is no field of its own.
        if (!text.startsWith('%'))
            afterTitle = false;
        return true;
    });
    endTune();
    return tunes;
}

bool holdsAbcTune(QByteArrayView bytes)
{
    bool found = false;
    forEachByteLine(withoutMark(bytes), [&](QByteArrayView text, QByteArrayView) {
        found = text.startsWith("X:");
        return !found;
    });
    return found;
}

QByteArray abcTuneCopy(QByteArrayView bytes, const AbcTune &tune)
{
    bytes = withoutMark(bytes);
    qsizetype headerEnd = 0;
    qsizetype headerLines = 0;
    forEachByteLine(bytes, [&](QByteArrayView text, QByteArrayView withBreak) {
        if (text.startsWith("X:"))
            return false;
        headerEnd += withBreak.size();
        ++headerLines;
        return true;
    });
    QByteArray copy = bytes.first(headerEnd).toByteArray();
    if (!copy.isEmpty() && !copy.endsWith('\n') && !copy.endsWith('\r'))
        copy += '\n';
    copy += QByteArray("%\n").repeated(std::max<qsizetype>(0, tune.line - headerLines));
    copy += "X:" + QByteArray::number(abcCopyNumber) + '\n';
    copy += bytes.sliced(tune.bodyStart, tune.bodyEnd - tune.bodyStart);
    return copy;
}

} // namespace imports
