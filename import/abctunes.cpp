#include "import/abctunes.h"

#include "notation/words.h"

#include <QHash>
#include <QStringDecoder>
#include <utility>

namespace imports {

namespace {

QString textOf(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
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

// The number of an "X:" field as abc2midi reads it: the digits it starts with, after spaces.
int tuneNumber(QStringView field)
{
    field = field.trimmed();
    qsizetype digits = 0;
    while (digits < field.size() && field.at(digits).isDigit() && field.at(digits).unicode() < 128)
        ++digits;
    bool ok = false;
    const int number = field.first(digits).toInt(&ok);
    return ok ? number : 0;
}

} // namespace

QList<AbcTune> abcTunes(QByteArrayView bytes)
{
    const QString text = textOf(bytes);
    QList<AbcTune> tunes;
    bool inTune = false;
    // Whether the line before was the title, which a "+:" field continues.
    bool afterTitle = false;
    QString title;
    const auto endTune = [&] {
        if (inTune)
            tunes.last().title = title.isEmpty() ? QString::number(tunes.last().number) : title;
        inTune = false;
        afterTitle = false;
    };
    notation::forEachLine(text, [&](QStringView line, int) {
        if (line.startsWith(u"X:")) {
            endTune();
            tunes.append(AbcTune { tuneNumber(line.sliced(2)), {} });
            title.clear();
            inTune = true;
        } else if (line.trimmed().isEmpty()) {
            endTune();
        } else if (inTune && line.startsWith(u"T:") && title.isEmpty()) {
            title = fieldText(line.sliced(2));
            afterTitle = true;
            return;
        } else if (afterTitle && line.startsWith(u"+:")) {
            title = QString(title + u' ' + fieldText(line.sliced(2))).trimmed();
            return;
        }
        // A comment line between the title and its continuation is no field of its own.
        if (!line.startsWith(u'%'))
            afterTitle = false;
    });
    endTune();

    QHash<int, qsizetype> lastWithNumber;
    for (qsizetype i = 0; i < tunes.size(); ++i)
        lastWithNumber.insert(tunes.at(i).number, i);
    QList<AbcTune> listed;
    for (qsizetype i = 0; i < tunes.size(); ++i) {
        if (lastWithNumber.value(tunes.at(i).number) == i)
            listed.append(std::move(tunes[i]));
    }
    return listed;
}

} // namespace imports
