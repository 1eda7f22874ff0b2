/*
 * Checks the CP932 converter in cp932 from several sides: decoding against vectors read from a
 * data file, encoding against hand-written byte strings, byteLength against what encode writes,
 * very long inputs, random byte strings against the cp932roundtrip reference, and every single
 * byte and byte pair. Bytes that form no character decode to reserved code points, which encode
 * back to the very same byte. Characters CP932 cannot hold encode as 3F, and firstUnencodable
 * gives the UTF-16 index of the first of them, or -1. initTestCase must fill m_vectors before
 * decode_data builds its rows from it.
 */
#include "tests/support/cp932roundtrip.h"
#include "text/cp932.h"

#include <QByteArrayList>
#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds the one-character text for the code point that stands for an undecodable byte; fromUcs4
// writes a surrogate pair when it lies beyond U+FFFF, and the encode row counting units shows that
// it does.
QString reserved(unsigned char byte)
{
    const char32_t c = cp932::reservedCodePoint(byte);
    return QString::fromUcs4(&c, 1);
}

// "0061 10FF81": the code points of a text, so that a failure shows what went wrong. A lone
// surrogate is shown as itself.
QByteArray codePoints(QStringView text)
{
    QByteArrayList points;
    // A high surrogate followed by a low one prints as one code point and skips the low unit; any
    // other unit, a lone surrogate included, prints on its own, e.g. D800.
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        // Upper-case hex, padded to four digits but never cut: 'a' gives 0061, U+1F600 gives
        // 1F600.
        points += QByteArray::number(uint(c), 16).toUpper().rightJustified(4, '0');
    }
    return points.join(' ');
}

QByteArray hex(const QByteArray &bytes)
{
    // Space-separated upper-case hex such as 83 68 62, the form the encode rows write their
    // expected bytes in.
    return bytes.toHex(' ').toUpper();
}

// Index of the first element where a and b differ; if one is a prefix of the other, the shorter
// length, e.g. 2 for ab against abc; -1 when equal. Long inputs report this index instead of
// megabytes of text.
template<typename Text>
qsizetype firstDifference(const Text &a, const Text &b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (a[i] != b[i])
            return i;
    }
    return a.size() == b.size() ? -1 : common;
}

// A byte drawn to hit the decoder's hard cases often: lead bytes, bytes that can follow one,
// line breaks, NUL and the bytes that are never valid on their own.
unsigned char randomByte(QRandomGenerator &random, bool avoidDuplicateLeadBytes)
{
    static constexpr unsigned char invalid[] = { 0x80, 0xA0, 0xFD, 0xFE, 0xFF };
    for (;;) {
        // Out of 100 draws: 30 lead bytes, 20 bytes in 40..FC, 10 CR or LF, 5 NUL, 10 of the
        // invalid bytes and 25 any byte at all.
        const quint32 kind = random.bounded(100);
        unsigned char byte;
        if (kind < 30) {
            // lead 0..30 maps to 81..9F and 31..59 to E0..FC; e.g. lead 31 gives E0 and lead 59
            // gives FC.
            const quint32 lead = random.bounded(31 + 29); // 81..9F and E0..FC
            byte = lead < 31 ? 0x81 + lead : 0xE0 + (lead - 31);
        } else if (kind < 50) {
            byte = 0x40 + random.bounded(0xFC - 0x40 + 1);
        } else if (kind < 60) {
            byte = random.bounded(2) ? '\r' : '\n';
        } else if (kind < 65) {
            byte = 0;
        } else if (kind < 75) {
            byte = invalid[random.bounded(quint32(std::size(invalid)))];
        } else {
            byte = random.bounded(256);
        }
        // When asked to avoid duplicate lead bytes the draw repeats until it finds another byte,
        // so encode can be expected to give such input back unchanged.
        if (!(avoidDuplicateLeadBytes && cp932roundtrip::isDuplicateLeadByte(byte)))
            return byte;
    }
}

struct Vector {
    QByteArray name;
    QByteArray bytes;
    QString text;
};

} // namespace

class TestCp932 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void decode_data();
    void decode();
    void encode_data();
    void encode();
    void byteLength_data();
    void byteLength();
    void byteLengthOfEveryCharacter();
    void longInput_data();
    void longInput();
    void unencodableInLongText_data();
    void unencodableInLongText();
    void randomRoundTrip_data();
    void randomRoundTrip();
    void everySingleByteAndPair();

private:
    QList<Vector> m_vectors;
};

// The decode vectors were written by tests/data/make_cp932_vectors.py from Python's cp932 codec.
void TestCp932::initTestCase()
{
    const QString path = QFINDTESTDATA("data/cp932_vectors.tsv");
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(QString(u"cannot read "_s + path)));
    int lineNumber = 0;
    while (!file.atEnd()) {
        // chopped(1) drops the newline at the end of each line, so every line, the last included,
        // must end with one.
        const QByteArray line = file.readLine().chopped(1);
        ++lineNumber;
        if (line.startsWith('#'))
            continue;
        // Each line holds a row name, the bytes in hex and the expected code points in
        // space-separated hex; any other field count fails with the line number.
        const QByteArrayList fields = line.split('\t');
        QVERIFY2(fields.size() == 3,
            QByteArray("bad line " + QByteArray::number(lineNumber)).constData());
        Vector vector { fields[0], QByteArray::fromHex(fields[1]), QString() };
        for (const QByteArray &point : fields[2].split(' ')) {
            // Doubled spaces, or an empty third field for empty text, give empty pieces that are
            // skipped.
            if (point.isEmpty())
                continue;
            bool ok = false;
            const char32_t c = point.toUInt(&ok, 16);
            // toUInt fails on text that is not hex; values above 10FFFF are no code points.
            QVERIFY2(ok && c <= 0x10FFFF, QByteArray("bad code point " + point).constData());
            vector.text += QString::fromUcs4(&c, 1);
        }
        m_vectors.append(vector);
    }
    // An empty or all-comment file fails here instead of leaving decode with no rows.
    QVERIFY(!m_vectors.isEmpty());
}

void TestCp932::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    for (const Vector &vector : std::as_const(m_vectors))
        QTest::newRow(vector.name.constData()) << vector.bytes << vector.text;
}

void TestCp932::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    // Comparing the code-point listings makes a failure print both texts as readable numbers.
    QCOMPARE(codePoints(cp932::decode(bytes)), codePoints(expected));
}

void TestCp932::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    // The UTF-16 index of the first character encode could not hold, or -1.
    QTest::addColumn<qsizetype>("firstUnencodable");

    QTest::newRow("empty") << QString() << QByteArray() << qsizetype(-1);
    QTest::newRow("ascii with cr lf") << u"ab\r\n"_s << QByteArray("61 62 0D 0A") << qsizetype(-1);
    QTest::newRow("chart do flat") << u"ドb"_s << QByteArray("83 68 62") << qsizetype(-1);
    QTest::newRow("chart half-width fa sharp")
        << u"ﾌｧ#"_s << QByteArray("CC A7 23") << qsizetype(-1);
    QTest::newRow("full-width digits") << u"１０"_s << QByteArray("82 50 82 4F") << qsizetype(-1);

    // What a Linux input method types, next to the characters Windows maps the same codes to.
    QTest::newRow("wave dash") << u"\u301C"_s << QByteArray("81 60") << qsizetype(-1);
    QTest::newRow("full-width tilde") << u"\uFF5E"_s << QByteArray("81 60") << qsizetype(-1);
    QTest::newRow("minus sign") << u"\u2212"_s << QByteArray("81 7C") << qsizetype(-1);
    QTest::newRow("full-width hyphen-minus") << u"\uFF0D"_s << QByteArray("81 7C") << qsizetype(-1);
    QTest::newRow("double vertical line") << u"\u2016"_s << QByteArray("81 61") << qsizetype(-1);
    QTest::newRow("parallel to") << u"\u2225"_s << QByteArray("81 61") << qsizetype(-1);
    QTest::newRow("em dash") << u"\u2014"_s << QByteArray("81 5C") << qsizetype(-1);
    QTest::newRow("horizontal bar") << u"\u2015"_s << QByteArray("81 5C") << qsizetype(-1);
    QTest::newRow("cent sign") << u"\u00A2"_s << QByteArray("81 91") << qsizetype(-1);
    QTest::newRow("pound sign") << u"\u00A3"_s << QByteArray("81 92") << qsizetype(-1);
    QTest::newRow("not sign") << u"\u00AC"_s << QByteArray("81 CA") << qsizetype(-1);
    QTest::newRow("full-width not sign") << u"\uFFE2"_s << QByteArray("81 CA") << qsizetype(-1);
    QTest::newRow("yen sign") << u"\u00A5"_s << QByteArray("5C") << qsizetype(-1);
    QTest::newRow("overline") << u"\u203E"_s << QByteArray("7E") << qsizetype(-1);

    // Characters with two codes take the standard one.
    QTest::newRow("nec-selected ibm kanji takes the ibm code")
        << u"\u7E8A"_s << QByteArray("FA 5C") << qsizetype(-1);
    QTest::newRow("nec row 13 symbol takes the jis code")
        << u"\u2252"_s << QByteArray("81 E0") << qsizetype(-1);
    QTest::newRow("small roman numeral takes the ibm code")
        << u"\u2170"_s << QByteArray("FA 40") << qsizetype(-1);
    QTest::newRow("user-defined") << u"\uE000\uE757"_s << QByteArray("F0 40 F9 FC")
                                  << qsizetype(-1);

    // Reserved code points encode back to the single byte they stand for, whether it is NUL, a
    // byte never valid alone or a lone lead byte.
    QTest::newRow("reserved nul") << reserved(0x00) << QByteArray("00") << qsizetype(-1);
    QTest::newRow("reserved invalid bytes") << QString(
        reserved(0x80) + reserved(0xA0) + reserved(0xFD) + reserved(0xFE) + reserved(0xFF))
                                            << QByteArray("80 A0 FD FE FF") << qsizetype(-1);
    QTest::newRow("reserved lead byte between text")
        << QString(u"a"_s + reserved(0x81) + u"b"_s) << QByteArray("61 81 62") << qsizetype(-1);
    // The 3F here comes from a reserved code point, not a failure, so firstUnencodable stays -1:
    // the two cases differ by the index, not by the bytes.
    QTest::newRow("reserved question mark byte is no error")
        << reserved('?') << QByteArray("3F") << qsizetype(-1);

    // A character CP932 cannot hold becomes one 3F byte.
    QTest::newRow("emoji") << u"😀"_s << QByteArray("3F") << qsizetype(0);
    // Only the first unencodable character sets the index; ド takes one UTF-16 unit, so the emoji
    // after it is at 1.
    QTest::newRow("first of two emoji")
        << u"ド😀b😀"_s << QByteArray("83 68 3F 62 3F") << qsizetype(1);
    // The reserved code point takes two UTF-16 units, so the emoji after it is at index 2, not 1.
    QTest::newRow("index counts the units of a reserved code point")
        << QString(reserved(0x81) + u"😀"_s) << QByteArray("81 3F") << qsizetype(2);
    QTest::newRow("emoji before reserved code point")
        << QString(u"😀"_s + reserved(0xFF)) << QByteArray("3F FF") << qsizetype(0);
    QTest::newRow("no-break space") << u"a\u00A0"_s << QByteArray("61 3F") << qsizetype(1);
    QTest::newRow("c1 control") << u"\u0080"_s << QByteArray("3F") << qsizetype(0);
    QTest::newRow("byte order mark") << u"\uFEFFa"_s << QByteArray("3F 61") << qsizetype(0);
    QTest::newRow("just below the reserved code points")
        << u"\U0010FEFF"_s << QByteArray("3F") << qsizetype(0);
    // A surrogate without its partner is unencodable: one 3F for the one unit, with the characters
    // around it encoded as usual.
    QTest::newRow("lone high surrogate") << u"a\xD800"
                                            u"b"_s
                                         << QByteArray("61 3F 62") << qsizetype(1);
    QTest::newRow("high surrogate at the end")
        << u"a\xD800"_s << QByteArray("61 3F") << qsizetype(1);
    QTest::newRow("lone low surrogate") << u"\xDC00"
                                           u"a"_s
                                        << QByteArray("3F 61") << qsizetype(0);
    // A lone high surrogate just before a full pair gives two 3F bytes, one for itself and one for
    // the emoji.
    QTest::newRow("high surrogate before a pair")
        << u"\xD800😀"_s << QByteArray("3F 3F") << qsizetype(0);
    QTest::newRow("lone high surrogate of the reserved code points")
        << u"\xDBFF"
           u"a"_s
        << QByteArray("3F 61") << qsizetype(0);
}

void TestCp932::encode()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QFETCH(qsizetype, firstUnencodable);
    const cp932::Encoded encoded = cp932::encode(text);
    QCOMPARE(hex(encoded.bytes), expected);
    QCOMPARE(encoded.firstUnencodable, firstUnencodable);
}

void TestCp932::byteLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("expected");

    // byteLength counts the bytes encode would write: one for each unencodable character or lone
    // surrogate, its 3F, and one for each reserved code point.
    QTest::newRow("empty") << QString() << qsizetype(0);
    QTest::newRow("do") << u"ド"_s << qsizetype(2);
    QTest::newRow("half-width fa") << u"ﾌｧ"_s << qsizetype(2);
    QTest::newRow("mi flat") << u"ミb"_s << qsizetype(3);
    QTest::newRow("full-width one") << u"１"_s << qsizetype(2);
    QTest::newRow("ascii ten") << u"10"_s << qsizetype(2);
    QTest::newRow("cr lf") << u"\r\n"_s << qsizetype(2);
    QTest::newRow("wave dash") << u"\u301C"_s << qsizetype(2);
    QTest::newRow("emoji") << u"😀"_s << qsizetype(1);
    QTest::newRow("lone surrogate") << u"\xD800"_s << qsizetype(1);
    QTest::newRow("reserved code point") << reserved(0x81) << qsizetype(1);
    // 11 = ﾐ 1 + b 1 + space 1 + ド 2 + １ 2 + 😀 1 + reserved 1 + CR LF 2.
    QTest::newRow("mix") << QString(u"ﾐb ド１😀"_s + reserved(0x00) + u"\r\n"_s) << qsizetype(11);
}

void TestCp932::byteLength()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, expected);
    QCOMPARE(cp932::byteLength(text), expected);
}

// Each character of the BMP alone and after kana, which byteLength counts without the converter:
// the length the converter writes.
void TestCp932::byteLengthOfEveryCharacter()
{
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        if (QChar::isSurrogate(c))
            continue;
        const QString alone { QChar(char16_t(c)) };
        const qsizetype expected = cp932::encode(alone).bytes.size();
        // The ド prefix must add exactly two bytes, so a count that goes wrong after a double-byte
        // character shows up too.
        if (cp932::byteLength(alone) != expected
            || cp932::byteLength(QString(u"ド"_s + alone)) != expected + 2)
            QFAIL(qPrintable(u"U+%1"_s.arg(quint32(c), 4, 16, QChar(u'0'))));
    }
}

// Inputs large enough to outgrow every first guess at the output's size.
void TestCp932::longInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    // n = 524288, so the rows run to about a million bytes or characters.
    const qsizetype n = 1 << 19;
    QTest::newRow("invalid bytes only")
        << QByteArray(2 * n, '\xFF') << reserved(0xFF).repeated(2 * n);
    // UTF-16LE text read as CP932: each NUL byte turns into the reserved code point for 0.
    QTest::newRow("utf-16 read as cp932")
        << QByteArray("a\0b\0", 4).repeated(n)
        << QString(u"a"_s + reserved(0) + u"b"_s + reserved(0)).repeated(n);
    // A lead byte with nothing after it decodes to its reserved code point.
    QTest::newRow("valid text then a lead byte at the end")
        << QByteArray(QByteArray("\x83\x68").repeated(n) + "\x81")
        << QString(u"ド"_s.repeated(n) + reserved(0x81));
    // After the NUL's reserved code point, decoding resumes at D0, which on its own is the
    // half-width ﾐ.
    QTest::newRow("valid text then nul")
        << QByteArray(QByteArray("ab").repeated(n) + QByteArray("\0\xD0", 2))
        << QString(u"ab"_s.repeated(n) + reserved(0) + u"ﾐ"_s);
    // Each line is 6 bytes, ド, b, 80 and CR LF, so n/4 lines make 786432 bytes.
    QTest::newRow("an invalid byte in every line")
        << QByteArray("\x83\x68"
                      "b\x80\r\n")
               .repeated(n / 4)
        << QString(u"ドb"_s + reserved(0x80) + u"\r\n"_s).repeated(n / 4);
}

void TestCp932::longInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);

    const QString text = cp932::decode(bytes);
    // Lengths are compared first; firstDifference then points to the first wrong place without
    // printing the texts.
    QCOMPARE(text.size(), expected.size());
    QCOMPARE(firstDifference(text, expected), qsizetype(-1));

    // These inputs hold no duplicate codes, so encoding the decoded text must give back the input
    // byte for byte.
    const cp932::Encoded encoded = cp932::encode(text);
    QCOMPARE(encoded.firstUnencodable, qsizetype(-1));
    QCOMPARE(encoded.bytes.size(), bytes.size());
    QCOMPARE(firstDifference(encoded.bytes, bytes), qsizetype(-1));
}

// Long texts with characters CP932 cannot hold: near the end, often, and spaced out so that
// they fall at every place in the runs of text around them.
void TestCp932::unencodableInLongText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<qsizetype>("firstUnencodable");

    const qsizetype n = 1 << 19;
    // Each ド is one UTF-16 unit, so the first emoji is at index n; the ﾐ between the emoji stays
    // the single byte D0.
    QTest::newRow("after half a million characters")
        << QString(u"ド"_s.repeated(n) + u"😀ﾐ😀"_s)
        << QByteArray(QByteArray("\x83\x68").repeated(n) + "?\xD0?") << n;
    QTest::newRow("high surrogate at the end of a long text")
        << QString(u"ド"_s.repeated(n) + u"\xD800"_s)
        << QByteArray(QByteArray("\x83\x68").repeated(n) + "?") << n;
    // Each repeat is ド, no-break space, b, emoji and reserved FF, encoding to 83 68 3F 62 3F FF;
    // the first no-break space sets the index to 1.
    QTest::newRow("in every few characters")
        << QString(u"ド\u00A0b😀"_s + reserved(0xFF)).repeated(n / 4)
        << QByteArray("\x83\x68?b?\xFF").repeated(n / 4) << qsizetype(1);
    // Each block is 100 a and one no-break space, so the first unencodable character sits at index
    // 100.
    QTest::newRow("after every hundred characters")
        << QString(u"a"_s.repeated(100) + u"\u00A0"_s).repeated(n / 100)
        << QByteArray(QByteArray("a").repeated(100) + "?").repeated(n / 100) << qsizetype(100);
}

void TestCp932::unencodableInLongText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QFETCH(qsizetype, firstUnencodable);
    const cp932::Encoded encoded = cp932::encode(text);
    QCOMPARE(encoded.firstUnencodable, firstUnencodable);
    QCOMPARE(encoded.bytes.size(), expected.size());
    QCOMPARE(firstDifference(encoded.bytes, expected), qsizetype(-1));
    // byteLength must agree with the encoded size even with unencodable characters in the text.
    QCOMPARE(cp932::byteLength(text), expected.size());
}

void TestCp932::randomRoundTrip_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("avoidDuplicateLeadBytes");
    // Fixed seeds make each run draw the same byte strings, so a failure repeats.
    QTest::newRow("any bytes") << quint32(932) << false;
    QTest::newRow("no duplicate lead bytes") << quint32(1932) << true;
}

// Decoding must go left to right a character at a time and resume right after any byte it
// keeps, however the bytes fall in a long input: the text of a random byte string must be the
// text of its characters one by one, and encode back to the same bytes but for duplicate codes,
// which come back in their standard form.
void TestCp932::randomRoundTrip()
{
    QFETCH(quint32, seed);
    QFETCH(bool, avoidDuplicateLeadBytes);

    QRandomGenerator random(seed);
    for (int round = 0; round < 20000; ++round) {
        QByteArray bytes;
        const quint32 length = random.bounded(33);
        for (quint32 i = 0; i < length; ++i)
            bytes += char(randomByte(random, avoidDuplicateLeadBytes));

        // The reference text and bytes come from cp932roundtrip::expected; the context puts the
        // input in hex into every failure message.
        const cp932roundtrip::Expected expected = cp932roundtrip::expected(bytes);
        const QByteArray context = "bytes " + hex(bytes);
        const QString text = cp932::decode(bytes);
        QVERIFY2(text == expected.text, context.constData());
        const cp932::Encoded encoded = cp932::encode(text);
        QVERIFY2(encoded.firstUnencodable == -1, context.constData());
        QVERIFY2(encoded.bytes == expected.bytes, context.constData());
        if (avoidDuplicateLeadBytes)
            QVERIFY2(encoded.bytes == bytes, context.constData());
    }
}

// Whatever a file holds, its text can be saved again: every single byte and byte pair decodes
// to text that encodes without error and reads back the same. Single bytes come back exactly;
// a pair may come back changed only if it is a duplicate code, on one of the lead bytes that
// hold them.
void TestCp932::everySingleByteAndPair()
{
    for (int b = 0; b < 256; ++b) {
        const QByteArray bytes(1, char(b));
        const QString text = cp932::decode(bytes);
        const cp932::Encoded encoded = cp932::encode(text);
        const QByteArray context = "byte " + hex(bytes) + " text " + codePoints(text);
        QVERIFY2(encoded.firstUnencodable == -1, context.constData());
        QVERIFY2(encoded.bytes == bytes, context.constData());
    }

    int changed = 0;
    for (int lead = 0; lead < 256; ++lead) {
        for (int trail = 0; trail < 256; ++trail) {
            const char pair[] = { char(lead), char(trail) };
            const QByteArray bytes(pair, 2);
            const QString text = cp932::decode(bytes);
            const cp932::Encoded encoded = cp932::encode(text);
            // A pair fails when any character is unencodable, when the text holds U+0000, when the
            // re-encoded bytes decode to other text, or when the bytes changed although the pair
            // did not decode to one character on a duplicate lead byte.
            if (encoded.firstUnencodable != -1 || text.contains(QChar(u'\0'))
                || cp932::decode(encoded.bytes) != text
                || (encoded.bytes != bytes
                    && !(text.size() == 1 && cp932roundtrip::isDuplicateLeadByte(uchar(lead))))) {
                const QByteArray message = "bytes " + hex(bytes) + " text " + codePoints(text)
                    + " encoded " + hex(encoded.bytes);
                QFAIL(message.constData());
            }
            // Counts the pairs whose bytes came back different; only duplicate codes get this far
            // changed.
            changed += encoded.bytes != bytes;
        }
    }
    QVERIFY(changed > 0); // the duplicate codes were reached at all
}

QTEST_GUILESS_MAIN(TestCp932)
#include "tst_cp932.moc"
