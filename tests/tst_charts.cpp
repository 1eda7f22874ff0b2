// The four charts, cell by cell, and the routines that put them into the grid.
#include "charts/chartview.h"
#include "controls/stringgrid.h"
#include "notation/charttables.h"
#include "score/notetoken.h"
#include "tests/support/charttable.h"
#include "text/cp932.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using notation::Chart;
// Lets the Chart column be stored in QTest data rows and fetched with QFETCH.
Q_DECLARE_METATYPE(Chart)

class TestCharts : public QObject {
    Q_OBJECT
private slots:
    void storedRowsHaveFixedWidth_data();
    void storedRowsHaveFixedWidth();
    void tokenOfEveryNoteCell_data();
    void tokenOfEveryNoteCell();
    void headerAndLabelCells_data();
    void headerAndLabelCells();
    void showRoutinesSetKeyModeCaption();
    void showingReplacesEveryCellAndKeepsCurrentCell();
};

void TestCharts::storedRowsHaveFixedWidth_data()
{
    // The expected widths in cp932 bytes are 22 per stored row for the major and minor tables and
    // 33 for the bend and over tables.
    QTest::addColumn<Chart>("chart");
    QTest::addColumn<int>("rowBytes");
    QTest::newRow("major") << Chart::Major << 22;
    QTest::newRow("minor") << Chart::Minor << 22;
    QTest::newRow("bend") << Chart::Bend << 33;
    QTest::newRow("over") << Chart::Over << 33;
}

void TestCharts::storedRowsHaveFixedWidth()
{
    QFETCH(Chart, chart);
    QFETCH(int, rowBytes);
    // chartTable gives each stored row as a UTF-16 view, which is encoded through a QStringView.
    for (std::u16string_view row : chartTable(chart).rows) {
        const auto encoded = cp932::encode(QStringView(row));
        // A firstUnencodable of -1 means every character of the row encoded. This is checked
        // before the length, so an unencodable character fails on its own message.
        QCOMPARE(encoded.firstUnencodable, -1);
        QCOMPARE(encoded.bytes.size(), rowBytes);
    }
}

// Expected tokens are Shift-JIS bytes produced by Python's cp932 codec from the charts as a
// harmonica player reads them; a blank technique cell gives no token.
void TestCharts::tokenOfEveryNoteCell_data()
{
    // Column is the hole, 1 to 10, and row 1 is blow while row 2 is draw. Row 0 holds the hole
    // headers and column 0 the labels, as headerAndLabelCells shows.
    QTest::addColumn<Chart>("chart");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("token");
    // Tokens are compared as bytes rather than as QStrings, so a full-width and a half-width form
    // of the same character cannot pass for each other.
    QTest::newRow("major hole 1 blow")
        << Chart::Major << 1 << 1 << QByteArray::fromHex("2083682882503a82d329");
    QTest::newRow("major hole 2 blow")
        << Chart::Major << 2 << 1 << QByteArray::fromHex("20837e2882513a82d329");
    QTest::newRow("major hole 3 blow")
        << Chart::Major << 3 << 1 << QByteArray::fromHex("20835c2882523a82d329");
    QTest::newRow("major hole 4 blow")
        << Chart::Major << 4 << 1 << QByteArray::fromHex("2083682882533a82d329");
    QTest::newRow("major hole 5 blow")
        << Chart::Major << 5 << 1 << QByteArray::fromHex("20837e2882543a82d329");
    QTest::newRow("major hole 6 blow")
        << Chart::Major << 6 << 1 << QByteArray::fromHex("20835c2882553a82d329");
    QTest::newRow("major hole 7 blow")
        << Chart::Major << 7 << 1 << QByteArray::fromHex("2083682882563a82d329");
    QTest::newRow("major hole 8 blow")
        << Chart::Major << 8 << 1 << QByteArray::fromHex("20837e2882573a82d329");
    QTest::newRow("major hole 9 blow")
        << Chart::Major << 9 << 1 << QByteArray::fromHex("20835c2882583a82d329");
    QTest::newRow("major hole 10 blow")
        << Chart::Major << 10 << 1 << QByteArray::fromHex("2083682831303a82d329");
    QTest::newRow("major hole 1 draw")
        << Chart::Major << 1 << 2 << QByteArray::fromHex("20838c2882503a82b729");
    QTest::newRow("major hole 2 draw")
        << Chart::Major << 2 << 2 << QByteArray::fromHex("20835c2882513a82b729");
    QTest::newRow("major hole 3 draw")
        << Chart::Major << 3 << 2 << QByteArray::fromHex("2083562882523a82b729");
    QTest::newRow("major hole 4 draw")
        << Chart::Major << 4 << 2 << QByteArray::fromHex("20838c2882533a82b729");
    QTest::newRow("major hole 5 draw")
        << Chart::Major << 5 << 2 << QByteArray::fromHex("20cca72882543a82b729");
    QTest::newRow("major hole 6 draw")
        << Chart::Major << 6 << 2 << QByteArray::fromHex("2083892882553a82b729");
    QTest::newRow("major hole 7 draw")
        << Chart::Major << 7 << 2 << QByteArray::fromHex("2083562882563a82b729");
    QTest::newRow("major hole 8 draw")
        << Chart::Major << 8 << 2 << QByteArray::fromHex("20838c2882573a82b729");
    QTest::newRow("major hole 9 draw")
        << Chart::Major << 9 << 2 << QByteArray::fromHex("20cca72882583a82b729");
    QTest::newRow("major hole 10 draw")
        << Chart::Major << 10 << 2 << QByteArray::fromHex("2083892831303a82b729");
    QTest::newRow("minor hole 1 blow")
        << Chart::Minor << 1 << 1 << QByteArray::fromHex("2083682882503a82d329");
    QTest::newRow("minor hole 2 blow")
        << Chart::Minor << 2 << 1 << QByteArray::fromHex("20d0622882513a82d329");
    QTest::newRow("minor hole 3 blow")
        << Chart::Minor << 3 << 1 << QByteArray::fromHex("20835c2882523a82d329");
    QTest::newRow("minor hole 4 blow")
        << Chart::Minor << 4 << 1 << QByteArray::fromHex("2083682882533a82d329");
    QTest::newRow("minor hole 5 blow")
        << Chart::Minor << 5 << 1 << QByteArray::fromHex("20d0622882543a82d329");
    QTest::newRow("minor hole 6 blow")
        << Chart::Minor << 6 << 1 << QByteArray::fromHex("20835c2882553a82d329");
    QTest::newRow("minor hole 7 blow")
        << Chart::Minor << 7 << 1 << QByteArray::fromHex("2083682882563a82d329");
    QTest::newRow("minor hole 8 blow")
        << Chart::Minor << 8 << 1 << QByteArray::fromHex("20d0622882573a82d329");
    QTest::newRow("minor hole 9 blow")
        << Chart::Minor << 9 << 1 << QByteArray::fromHex("20835c2882583a82d329");
    QTest::newRow("minor hole 10 blow")
        << Chart::Minor << 10 << 1 << QByteArray::fromHex("2083682831303a82d329");
    QTest::newRow("minor hole 1 draw")
        << Chart::Minor << 1 << 2 << QByteArray::fromHex("20838c2882503a82b729");
    QTest::newRow("minor hole 2 draw")
        << Chart::Minor << 2 << 2 << QByteArray::fromHex("20835c2882513a82b729");
    QTest::newRow("minor hole 3 draw")
        << Chart::Minor << 3 << 2 << QByteArray::fromHex("2083562882523a82b729");
    QTest::newRow("minor hole 4 draw")
        << Chart::Minor << 4 << 2 << QByteArray::fromHex("20838c2882533a82b729");
    QTest::newRow("minor hole 5 draw")
        << Chart::Minor << 5 << 2 << QByteArray::fromHex("20cca72882543a82b729");
    QTest::newRow("minor hole 6 draw")
        << Chart::Minor << 6 << 2 << QByteArray::fromHex("20d7622882553a82b729");
    QTest::newRow("minor hole 7 draw")
        << Chart::Minor << 7 << 2 << QByteArray::fromHex("2083562882563a82b729");
    QTest::newRow("minor hole 8 draw")
        << Chart::Minor << 8 << 2 << QByteArray::fromHex("20838c2882573a82b729");
    QTest::newRow("minor hole 9 draw")
        << Chart::Minor << 9 << 2 << QByteArray::fromHex("20cca72882583a82b729");
    QTest::newRow("minor hole 10 draw")
        << Chart::Minor << 10 << 2 << QByteArray::fromHex("20d7622831303a82b729");
    // fromHex of an empty string is an empty array, so these rows expect no token. The bend chart
    // is blank on blow holes 1 to 6 and draw holes 7 to 10.
    QTest::newRow("bend hole 1 blow") << Chart::Bend << 1 << 1 << QByteArray::fromHex("");
    QTest::newRow("bend hole 2 blow") << Chart::Bend << 2 << 1 << QByteArray::fromHex("");
    QTest::newRow("bend hole 3 blow") << Chart::Bend << 3 << 1 << QByteArray::fromHex("");
    QTest::newRow("bend hole 4 blow") << Chart::Bend << 4 << 1 << QByteArray::fromHex("");
    QTest::newRow("bend hole 5 blow") << Chart::Bend << 5 << 1 << QByteArray::fromHex("");
    QTest::newRow("bend hole 6 blow") << Chart::Bend << 6 << 1 << QByteArray::fromHex("");
    QTest::newRow("bend hole 7 blow")
        << Chart::Bend << 7 << 1 << QByteArray::fromHex("208368622882563a82d34229");
    QTest::newRow("bend hole 8 blow")
        << Chart::Bend << 8 << 1 << QByteArray::fromHex("20837e622882573a82d34229");
    QTest::newRow("bend hole 9 blow")
        << Chart::Bend << 9 << 1 << QByteArray::fromHex("20835c622882583a82d34229");
    QTest::newRow("bend hole 10 blow")
        << Chart::Bend << 10 << 1 << QByteArray::fromHex("208368622831303a82d34229");
    QTest::newRow("bend hole 1 draw")
        << Chart::Bend << 1 << 2 << QByteArray::fromHex("20838c622882503a82b74229");
    QTest::newRow("bend hole 2 draw")
        << Chart::Bend << 2 << 2 << QByteArray::fromHex("20835c622882513a82b74229");
    QTest::newRow("bend hole 3 draw")
        << Chart::Bend << 3 << 2 << QByteArray::fromHex("208356622882523a82b74229");
    QTest::newRow("bend hole 4 draw")
        << Chart::Bend << 4 << 2 << QByteArray::fromHex("20838c622882533a82b74229");
    QTest::newRow("bend hole 5 draw")
        << Chart::Bend << 5 << 2 << QByteArray::fromHex("20cca7622882543a82b74229");
    QTest::newRow("bend hole 6 draw")
        << Chart::Bend << 6 << 2 << QByteArray::fromHex("208389622882553a82b74229");
    QTest::newRow("bend hole 7 draw") << Chart::Bend << 7 << 2 << QByteArray::fromHex("");
    QTest::newRow("bend hole 8 draw") << Chart::Bend << 8 << 2 << QByteArray::fromHex("");
    QTest::newRow("bend hole 9 draw") << Chart::Bend << 9 << 2 << QByteArray::fromHex("");
    QTest::newRow("bend hole 10 draw") << Chart::Bend << 10 << 2 << QByteArray::fromHex("");
    // The over chart holds tokens only at blow holes 7 and 9 and draw holes 1, 4, 5 and 6; every
    // other cell is blank.
    QTest::newRow("over hole 1 blow") << Chart::Over << 1 << 1 << QByteArray::fromHex("");
    QTest::newRow("over hole 2 blow") << Chart::Over << 2 << 1 << QByteArray::fromHex("");
    QTest::newRow("over hole 3 blow") << Chart::Over << 3 << 1 << QByteArray::fromHex("");
    QTest::newRow("over hole 4 blow") << Chart::Over << 4 << 1 << QByteArray::fromHex("");
    QTest::newRow("over hole 5 blow") << Chart::Over << 5 << 1 << QByteArray::fromHex("");
    QTest::newRow("over hole 6 blow") << Chart::Over << 6 << 1 << QByteArray::fromHex("");
    QTest::newRow("over hole 7 blow")
        << Chart::Over << 7 << 1 << QByteArray::fromHex("208368232882563a82d34f29");
    QTest::newRow("over hole 8 blow") << Chart::Over << 8 << 1 << QByteArray::fromHex("");
    QTest::newRow("over hole 9 blow")
        << Chart::Over << 9 << 1 << QByteArray::fromHex("20835c232882583a82d34f29");
    QTest::newRow("over hole 10 blow") << Chart::Over << 10 << 1 << QByteArray::fromHex("");
    QTest::newRow("over hole 1 draw")
        << Chart::Over << 1 << 2 << QByteArray::fromHex("20838c232882503a82b74f29");
    QTest::newRow("over hole 2 draw") << Chart::Over << 2 << 2 << QByteArray::fromHex("");
    QTest::newRow("over hole 3 draw") << Chart::Over << 3 << 2 << QByteArray::fromHex("");
    QTest::newRow("over hole 4 draw")
        << Chart::Over << 4 << 2 << QByteArray::fromHex("20838c232882533a82b74f29");
    QTest::newRow("over hole 5 draw")
        << Chart::Over << 5 << 2 << QByteArray::fromHex("20cca7232882543a82b74f29");
    QTest::newRow("over hole 6 draw")
        << Chart::Over << 6 << 2 << QByteArray::fromHex("208389232882553a82b74f29");
    QTest::newRow("over hole 7 draw") << Chart::Over << 7 << 2 << QByteArray::fromHex("");
    QTest::newRow("over hole 8 draw") << Chart::Over << 8 << 2 << QByteArray::fromHex("");
    QTest::newRow("over hole 9 draw") << Chart::Over << 9 << 2 << QByteArray::fromHex("");
    QTest::newRow("over hole 10 draw") << Chart::Over << 10 << 2 << QByteArray::fromHex("");
}

void TestCharts::tokenOfEveryNoteCell()
{
    QFETCH(Chart, chart);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QByteArray, token);
    // The grid takes the chart dimensions, writeChart fills it from the table, and noteToken reads
    // the cell back as a token. Each row therefore checks the writing and the token building
    // together.
    StringGrid grid(notation::columnCount, notation::rowCount);
    charts::writeChart(grid, chartTable(chart));
    const QString text = score::noteToken(grid, column, row);
    // For a blank cell, noteToken must return text that encodes to nothing, matching the empty
    // expected array.
    QCOMPARE(cp932::encode(text).bytes, token);
    const bool technique = chart == Chart::Bend || chart == Chart::Over;
    // Major and minor tokens are 10 bytes and bend and over tokens 12, as the 20- and 24-digit hex
    // strings above show; a blank cell gives 0.
    QCOMPARE(cp932::byteLength(text), token.isEmpty() ? 0 : technique ? 12 : 10);
}

void TestCharts::headerAndLabelCells_data()
{
    QTest::addColumn<Chart>("chart");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    // Every chart gets the same header rows: holes 1 and 9 as full-width digits, and hole 10 as
    // two half-width digits.
    const QList<std::pair<const char *, Chart>> all { { "major", Chart::Major },
        { "minor", Chart::Minor }, { "bend", Chart::Bend }, { "over", Chart::Over } };
    for (const auto &[name, chart] : all) {
        const QByteArray prefix(name);
        // Each row name is built from the chart name, so the twelve header rows stay distinct.
        QTest::newRow(QByteArray(prefix + " hole 1 header").constData())
            << chart << 1 << 0 << QStringLiteral("１");
        QTest::newRow(QByteArray(prefix + " hole 9 header").constData())
            << chart << 9 << 0 << QStringLiteral("９");
        QTest::newRow(QByteArray(prefix + " hole 10 header").constData())
            << chart << 10 << 0 << QStringLiteral("10");
    }
    QTest::newRow("major key label") << Chart::Major << 0 << 0 << QStringLiteral("Mj");
    QTest::newRow("minor key label") << Chart::Minor << 0 << 0 << QStringLiteral("Mi");
    // The bend and over charts keep the major key label Mj; only the minor chart shows Mi.
    QTest::newRow("bend key label") << Chart::Bend << 0 << 0 << QStringLiteral("Mj");
    QTest::newRow("over key label") << Chart::Over << 0 << 0 << QStringLiteral("Mj");
    QTest::newRow("major blow label") << Chart::Major << 0 << 1 << QStringLiteral("ふ");
    QTest::newRow("minor draw label") << Chart::Minor << 0 << 2 << QStringLiteral("す");
    QTest::newRow("bend blow label") << Chart::Bend << 0 << 1 << QStringLiteral("ふB");
    QTest::newRow("bend draw label") << Chart::Bend << 0 << 2 << QStringLiteral("すB");
    QTest::newRow("over blow label") << Chart::Over << 0 << 1 << QStringLiteral("ふO");
    QTest::newRow("over draw label") << Chart::Over << 0 << 2 << QStringLiteral("すO");
    // Blank technique cells hold three spaces rather than an empty string. tokenOfEveryNoteCell
    // shows that such a cell yields no token.
    QTest::newRow("bend blank is three spaces") << Chart::Bend << 1 << 1 << QStringLiteral("   ");
    QTest::newRow("over blank is three spaces") << Chart::Over << 10 << 2 << QStringLiteral("   ");
    // The same flat is half-width in the minor chart and full-width in the bend chart.
    QTest::newRow("minor flat is half-width") << Chart::Minor << 2 << 1 << QStringLiteral("ﾐb");
    QTest::newRow("bend flat is full-width") << Chart::Bend << 8 << 1 << QStringLiteral("ミb");
}

void TestCharts::headerAndLabelCells()
{
    QFETCH(Chart, chart);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, text);
    StringGrid grid(notation::columnCount, notation::rowCount);
    charts::writeChart(grid, chartTable(chart));
    QCOMPARE(grid.cell(column, row), text);
}

void TestCharts::showRoutinesSetKeyModeCaption()
{
    StringGrid grid(notation::columnCount, notation::rowCount);
    // The caption starts as Button1, so a show routine that leaves it untouched is visible.
    QPushButton keyMode(QStringLiteral("Button1"));
    // showBendChart and showOverChart take no button and leave the caption as it was.
    // showMajorChart sets it to Minor and showMinorChart to Major.
    charts::showBendChart(grid);
    QCOMPARE(keyMode.text(), QStringLiteral("Button1"));
    charts::showMajorChart(grid, keyMode);
    QCOMPARE(keyMode.text(), QStringLiteral("Minor"));
    charts::showOverChart(grid);
    QCOMPARE(keyMode.text(), QStringLiteral("Minor"));
    // The over chart's blow label is written even though the caption still reads Minor.
    QCOMPARE(grid.cell(0, 1), QStringLiteral("ふO"));
    charts::showMinorChart(grid, keyMode);
    QCOMPARE(keyMode.text(), QStringLiteral("Major"));
    QCOMPARE(grid.cell(0, 0), QStringLiteral("Mi"));
}

void TestCharts::showingReplacesEveryCellAndKeepsCurrentCell()
{
    StringGrid grid(notation::columnCount, notation::rowCount);
    QPushButton keyMode;
    charts::showMajorChart(grid, keyMode);
    QStringList first;
    for (int column = 0; column < notation::columnCount; ++column)
        for (int row = 0; row < notation::rowCount; ++row)
            first << grid.cell(column, row);
    // The spy is attached only after the first major chart is shown, so it counts only signals
    // raised by the later redraws.
    QSignalSpy selections(&grid, &StringGrid::cellSelecting);
    charts::showBendChart(grid);
    // Going through the bend chart and back, then showing major twice, must reproduce the first
    // grid exactly. This proves every cell is rewritten and nothing of the bend chart is left
    // behind.
    charts::showMajorChart(grid, keyMode);
    charts::showMajorChart(grid, keyMode);
    QStringList again;
    for (int column = 0; column < notation::columnCount; ++column)
        for (int row = 0; row < notation::rowCount; ++row)
            again << grid.cell(column, row);
    QCOMPARE(again, first);
    // Redrawing a chart must not emit cellSelecting, and the current cell ends at column 1, row 1,
    // the hole 1 blow cell.
    QCOMPARE(selections.size(), 0);
    QCOMPARE(grid.currentColumn(), 1);
    QCOMPARE(grid.currentRow(), 1);
}

// Uses the full main, which creates an application object, since the slots build a QPushButton.
QTEST_MAIN(TestCharts)
#include "tst_charts.moc"
