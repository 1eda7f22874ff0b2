// What the controls say about the charts: the chart in view, told from the grid's label cells,
// and the key mode, told from the key-mode button's caption.
#include "charts/chartstate.h"
#include "charts/chartview.h"
#include "controls/stringgrid.h"
#include "notation/charttables.h"

#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using notation::Chart;
using notation::KeyMode;

// QTest::addColumn and QFETCH can only carry types known to the meta-type system, which these
// declarations make of Chart and std::optional<KeyMode>.
Q_DECLARE_METATYPE(Chart)
Q_DECLARE_METATYPE(std::optional<KeyMode>)

class TestChartState : public QObject {
    Q_OBJECT
private slots:
    void shownChart_data();
    void shownChart();
    void keyModeFromCaption_data();
    void keyModeFromCaption();
};

// Each row gives the charts shown, in order, then the chart the grid should report and the key
// mode the button's caption should give afterwards.
void TestChartState::shownChart_data()
{
    QTest::addColumn<QList<Chart>>("shown");
    QTest::addColumn<Chart>("chart");
    QTest::addColumn<std::optional<KeyMode>>("keyMode");
    // A grid that no show call has touched reads as the major chart, while the untouched caption
    // "Button1" gives no key mode.
    QTest::newRow("nothing shown yet")
        << QList<Chart> {} << Chart::Major << std::optional<KeyMode>();
    QTest::newRow("major") << QList<Chart> { Chart::Major } << Chart::Major
                           << std::optional(KeyMode::Major);
    QTest::newRow("minor") << QList<Chart> { Chart::Major, Chart::Minor } << Chart::Minor
                           << std::optional(KeyMode::Minor);
    // The bend and over charts are shown without the button, so the key mode stays the one the
    // major chart left on it.
    QTest::newRow("bend") << QList<Chart> { Chart::Major, Chart::Bend } << Chart::Bend
                          << std::optional(KeyMode::Major);
    QTest::newRow("over after bend") << QList<Chart> { Chart::Major, Chart::Bend, Chart::Over }
                                     << Chart::Over << std::optional(KeyMode::Major);
    QTest::newRow("major after minor") << QList<Chart> { Chart::Minor, Chart::Major }
                                       << Chart::Major << std::optional(KeyMode::Major);
}

void TestChartState::shownChart()
{
    QFETCH(QList<Chart>, shown);
    QFETCH(Chart, chart);
    QFETCH(std::optional<KeyMode>, keyMode);
    StringGrid grid(notation::columnCount, notation::rowCount);
    // The caption starts as the design caption, which the keyModeFromCaption rows show maps to no
    // key mode.
    QPushButton keyModeButton(u"Button1"_s);
    // Replays each step through its own show function; only the major and minor charts are handed
    // the button.
    for (const Chart step : shown) {
        switch (step) {
        case Chart::Major:
            charts::showMajorChart(grid, keyModeButton);
            break;
        case Chart::Minor:
            charts::showMinorChart(grid, keyModeButton);
            break;
        case Chart::Bend:
            charts::showBendChart(grid);
            break;
        case Chart::Over:
            charts::showOverChart(grid);
            break;
        }
    }
    QCOMPARE(charts::shownChart(grid), chart);
    QCOMPARE(charts::keyMode(keyModeButton), keyMode);
}

// The caption names the mode one would switch to.
void TestChartState::keyModeFromCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<std::optional<KeyMode>>("keyMode");
    QTest::newRow("Minor means major") << u"Minor"_s << std::optional(KeyMode::Major);
    QTest::newRow("Major means minor") << u"Major"_s << std::optional(KeyMode::Minor);
    QTest::newRow("design caption") << u"Button1"_s << std::optional<KeyMode>();
    // Matching is exact: a caption in lower case, or an empty one, gives no mode rather than a
    // guess.
    QTest::newRow("lower case") << u"minor"_s << std::optional<KeyMode>();
    QTest::newRow("empty") << QString() << std::optional<KeyMode>();
}

void TestChartState::keyModeFromCaption()
{
    QFETCH(QString, caption);
    QFETCH(std::optional<KeyMode>, keyMode);
    // A temporary button is enough, as keyMode is only handed the button for the length of the
    // call.
    QCOMPARE(charts::keyMode(QPushButton(caption)), keyMode);
}

QTEST_MAIN(TestChartState)
#include "tst_chartstate.moc"
