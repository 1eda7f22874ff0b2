// The practice record as CSV bytes: the byte-order mark, the Japanese header, RFC 4180 quoting of
// the weakest cells' text, local times as ISO 8601 writes them, and numbers with a dot whatever
// the locale.
#include "practice/recordcsv.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

// Lets a list of PassRow be used as a QTest data column type.
Q_DECLARE_METATYPE(QList<practice::PassRow>)

namespace {

// Every expected output starts with this UTF-8 byte-order mark, even for an empty record: the
// empty row compares bom + header with no body at all.
const QByteArray bom("\xEF\xBB\xBF");
// "日時,速さ (%),…" as UTF-8, written out byte for byte.
const QByteArray header = QByteArray::fromHex("e697a5e69982") + ","
    + QByteArray::fromHex("e9809fe38195") + " (%),"
    + QByteArray::fromHex("e588a4e5ae9ae38197e3819fe99fb3") + ","
    + QByteArray::fromHex("e6ada3e38197e3818fe590b9e38191e3819fe99fb3") + ","
    + QByteArray::fromHex("e6ada3e38197e3818fe590b9e38191e3819fe99fb3") + " (%),"
    + QByteArray::fromHex("e382bfe382a4e3839fe383b3e382b0e5b9b3e59d87") + " (ms"
    + QByteArray::fromHex("e38081efbc8be381afe98185e38184") + "),"
    + QByteArray::fromHex("e382bfe382a4e3839fe383b3e382b0e381aee381b0e38289e381a4e3818d") + " (ms),"
    + QByteArray::fromHex("e99fb3e7a88be381aee3819ae3828ce5b9b3e59d87") + " ("
    + QByteArray::fromHex("e382bbe383b3e38388") + "),"
    + QByteArray::fromHex("e88ba6e6898be381aae7a9b4") + "\r\n";

// 12:34:56 on 17 December 2026 in UTC, 21:34:56 in Tokyo, where the tests' clock is.
QDateTime passEndUtc()
{
    return QDateTime(QDate(2026, 12, 17), QTime(12, 34, 56), QTimeZone::utc());
}

// Fills a Result in argument order; weakest defaults to empty, and the rows show that an empty
// weakest leaves the last CSV field empty.
practice::Result result(int notes, int right, int rightCells, double onset, double spread,
    double cents, QList<practice::WeakCell> weakest = {})
{
    practice::Result result;
    result.notes = notes;
    result.right = right;
    result.rightCells = rightCells;
    result.meanOnsetMs = onset;
    result.onsetSpreadMs = spread;
    result.meanCentsOff = cents;
    result.weakest = std::move(weakest);
    return result;
}

} // namespace

class RecordCsvTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void bytes_data();
    void bytes();
    void theLocaleLeavesNumbersAlone();
};

void RecordCsvTest::initTestCase()
{
    // Fixes the process time zone before any test so recordCsv's local times are predictable:
    // 12:34:56 UTC is expected as 21:34:56. tzset makes the C library re-read TZ.
    qputenv("TZ", "Asia/Tokyo");
    tzset();
}

void RecordCsvTest::bytes_data()
{
    QTest::addColumn<QList<practice::PassRow>>("rows");
    QTest::addColumn<QByteArray>("body"); // what follows the byte-order mark and the header

    QTest::newRow("an empty record") << QList<practice::PassRow>() << QByteArray();
    // The share is right over notes as a percentage: 6 of 8 gives 75.0. The other figures are
    // rounded to one decimal: 12.345 becomes 12.3, 8.04 becomes 8.0 and 6.66 becomes 6.7.
    // rightCells itself is not written.
    QTest::newRow("a pass in local time, its figures to one decimal")
        << QList<practice::PassRow> { { passEndUtc(), 100, result(8, 6, 7, 12.345, 8.04, 6.66) } }
        << QByteArray("2026-12-17T21:34:56,100,8,6,75.0,12.3,8.0,6.7,\r\n");
    // -0.04 must come out as 0.0, not -0.0. With rightCells at 2, timing and pitch are written
    // even though right is 0.
    QTest::newRow("early, slower, a figure that rounds to nothing")
        << QList<practice::PassRow> { { passEndUtc(), 55, result(3, 0, 2, -20.5, 0.04, -0.04) } }
        << QByteArray("2026-12-17T21:34:56,55,3,0,0.0,-20.5,0.0,0.0,\r\n");
    // With rightCells 0, the three timing and pitch fields are empty, but the share 0.0 is still
    // written because notes is 4.
    QTest::newRow("no note on its cell: no timing nor pitch")
        << QList<practice::PassRow> { { passEndUtc(), 100, result(4, 0, 0, 0, 0, 0) } }
        << QByteArray("2026-12-17T21:34:56,100,4,0,0.0,,,,\r\n");
    // With notes 0, the share field is empty as well, so no 0/0 is computed.
    QTest::newRow("nothing judged: no share either")
        << QList<practice::PassRow> { { passEndUtc(), 100, result(0, 0, 0, 0, 0, 0) } }
        << QByteArray("2026-12-17T21:34:56,100,0,0,,,,,\r\n");
    QTest::newRow("one weak cell, Japanese text as UTF-8")
        << QList<practice::PassRow> { { passEndUtc(), 100,
               result(1, 0, 1, 0, 0, 38, { { u"３ すB"_s, u"平均 38 セント浅い"_s } }) } }
        << QByteArray("2026-12-17T21:34:56,100,1,0,0.0,0.0,0.0,38.0,")
            + QByteArray::fromHex("efbc9320e38199") + "B: " + QByteArray::fromHex("e5b9b3e59d87")
            + " 38 " + QByteArray::fromHex("e382bbe383b3e38388e6b585e38184") + "\r\n";
    // Several weak cells share one field, joined by a bare LF. That LF forces quotes, while the
    // row itself still ends in CR LF.
    QTest::newRow("weak cells one a line: quoted, the line breaks kept")
        << QList<practice::PassRow> { { passEndUtc(), 100,
               result(2, 0, 0, 0, 0, 0, { { u"a"_s, u"x"_s }, { u"b"_s, u"y"_s } }) } }
        << QByteArray("2026-12-17T21:34:56,100,2,0,0.0,,,,\"a: x\nb: y\"\r\n");
    QTest::newRow("a comma in a field: quoted") << QList<practice::PassRow> {
        { passEndUtc(), 100, result(1, 0, 0, 0, 0, 0, { { u"a"_s, u"1, 2"_s } }) }
    } << QByteArray("2026-12-17T21:34:56,100,1,0,0.0,,,,\"a: 1, 2\"\r\n");
    QTest::newRow("a quote in a field: quoted and doubled") << QList<practice::PassRow> {
        { passEndUtc(), 100, result(1, 0, 0, 0, 0, 0, { { u"a"_s, u"\"x\""_s } }) }
    } << QByteArray("2026-12-17T21:34:56,100,1,0,0.0,,,,\"a: \"\"x\"\"\"\r\n");
    QTest::newRow("a carriage return in a field: quoted") << QList<practice::PassRow> {
        { passEndUtc(), 100, result(1, 0, 0, 0, 0, 0, { { u"a"_s, u"x\ry"_s } }) }
    } << QByteArray("2026-12-17T21:34:56,100,1,0,0.0,,,,\"a: x\ry\"\r\n");
    // Rows keep list order. The second pass is 90 s later: 21:34:56 plus 90 s gives 21:36:26.
    QTest::newRow("passes in the order kept, newest last")
        << QList<practice::PassRow> { { passEndUtc(), 60, result(1, 1, 1, 0, 0, 0) },
               { passEndUtc().addSecs(90), 65, result(1, 0, 1, 0, 0, 0) } }
        << QByteArray("2026-12-17T21:34:56,60,1,1,100.0,0.0,0.0,0.0,\r\n"
                      "2026-12-17T21:36:26,65,1,0,0.0,0.0,0.0,0.0,\r\n");
}

void RecordCsvTest::bytes()
{
    QFETCH(QList<practice::PassRow>, rows);
    QFETCH(QByteArray, body);
    // Each row checks the whole output, so a change in the mark or the header fails every row.
    QCOMPARE(practice::recordCsv(rows), bom + header + body);
}

// A locale that writes decimal commas, as German does, changes nothing in the file.
void RecordCsvTest::theLocaleLeavesNumbersAlone()
{
    const QLocale before;
    // German writes decimal commas. The default locale is swapped only around the call and
    // restored before the check, so a failing check cannot leave German set.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QByteArray csv
        = practice::recordCsv({ { passEndUtc(), 100, result(3, 1, 1, 1.25, 2.5, 3.75) } });
    QLocale::setDefault(before);
    // endsWith skips the mark and header and checks the single row with the CR LF that ends the
    // header. 1 of 3 gives 33.3, 1.25 is expected as 1.3 and 3.75 as 3.8.
    QVERIFY2(
        csv.endsWith("\r\n2026-12-17T21:34:56,100,3,1,33.3,1.3,2.5,3.8,\r\n"), csv.constData());
}

QTEST_MAIN(RecordCsvTest)
#include "tst_recordcsv.moc"
