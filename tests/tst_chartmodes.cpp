// The key-mode menu and the Over and Bend buttons, through the real actions and buttons.
#include "tests/support/formfixture.h"

namespace {

// These are the four user actions the transition rows drive: two key-mode menu actions and the
// Over and Bend buttons.
enum class Command { MajorMenu, MinorMenu, Over, Bend };

// The base FormFixture is built before these members, so its form exists when the grid, the memo
// and the Button1 control are looked up.
struct Window : FormFixture {
    StringGrid *grid = FormFixture::grid();
    Memo *memo = FormFixture::memo();
    // This is the key-mode button. The transitions show it captioned Minor while a major, bend or
    // over chart is in view, and Major while the minor chart is.
    QPushButton *keyMode = control<QPushButton>(QStringLiteral("Button1"));

    void run(Command command)
    {
        switch (command) {
        case Command::MajorMenu:
            // The menu commands trigger their QAction directly, while Over and Bend get a real
            // mouse click on Button7 and Button8.
            form.findChild<QAction *>(QStringLiteral("maJor1"))->trigger();
            break;
        case Command::MinorMenu:
            form.findChild<QAction *>(QStringLiteral("miNor1"))->trigger();
            break;
        case Command::Over:
            QTest::mouseClick(
                form.findChild<QPushButton *>(QStringLiteral("Button7")), Qt::LeftButton);
            break;
        case Command::Bend:
            QTest::mouseClick(
                form.findChild<QPushButton *>(QStringLiteral("Button8")), Qt::LeftButton);
            break;
        }
    }
    // The chart in view, named by its key label and blow-row label.
    QString chart() const { return grid->cell(0, 0) + u' ' + grid->cell(0, 1); }
};

} // namespace

// Lets QFETCH read Command, and the QList<Command> setup column, from the data rows.
Q_DECLARE_METATYPE(Command)

class TestChartModes : public QObject {
    Q_OBJECT
private slots:
    void transitions_data();
    void transitions();
    void modeLineOnEmptyScoreThenTokenJoins();
    void minorThenMajorAddsTwoModeLines();
    void blankTechniqueCellAddsNothingThenNoteJoins();
};

void TestChartModes::transitions_data()
{
    // The setup commands bring the window to a starting chart, and command is the step under test.
    // The remaining columns give the chart label pair, the key-mode caption and the memo text
    // expected after that step.
    QTest::addColumn<QList<Command>>("setup");
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("chart");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("score");

    // An empty setup leaves a fresh window, which the rows expect to show the major chart, Mj ふ.
    const QList<Command> major;
    const QList<Command> bend { Command::Bend };
    const QList<Command> over { Command::Over };
    const QList<Command> minor { Command::MinorMenu };
    const QString majorChart = QStringLiteral("Mj ふ");
    const QString bendChart = QStringLiteral("Mj ふB");
    const QString overChart = QStringLiteral("Mj ふO");
    const QString minorChart = QStringLiteral("Mi ふ");
    const QString toMinor = QStringLiteral("=== Minor ===\r\n");
    const QString toMajor = QStringLiteral("=== Major ===\r\n");

    QTest::newRow("major: Major menu does nothing")
        << major << Command::MajorMenu << majorChart << "Minor"
        << "";
    // Only a change of key mode writes a mode line to the score. Over and Bend swap the chart and
    // write nothing.
    QTest::newRow("major: Minor menu")
        << major << Command::MinorMenu << minorChart << "Major" << toMinor;
    QTest::newRow("major: Over") << major << Command::Over << overChart << "Minor"
                                 << "";
    QTest::newRow("major: Bend") << major << Command::Bend << bendChart << "Minor"
                                 << "";

    QTest::newRow("bend: Major menu does nothing")
        << bend << Command::MajorMenu << bendChart << "Minor"
        << "";
    QTest::newRow("bend: Minor menu")
        << bend << Command::MinorMenu << minorChart << "Major" << toMinor;
    // Over and Bend toggle: pressing the same one again returns to major, and pressing the other
    // goes straight to its chart.
    QTest::newRow("bend: Over goes straight to over")
        << bend << Command::Over << overChart << "Minor"
        << "";
    QTest::newRow("bend: Bend returns to major") << bend << Command::Bend << majorChart << "Minor"
                                                 << "";

    QTest::newRow("over: Major menu does nothing")
        << over << Command::MajorMenu << overChart << "Minor"
        << "";
    QTest::newRow("over: Minor menu")
        << over << Command::MinorMenu << minorChart << "Major" << toMinor;
    QTest::newRow("over: Over returns to major") << over << Command::Over << majorChart << "Minor"
                                                 << "";
    QTest::newRow("over: Bend goes straight to bend")
        << over << Command::Bend << bendChart << "Minor"
        << "";

    QTest::newRow("minor: Major menu")
        << minor << Command::MajorMenu << majorChart << "Minor" << toMajor;
    QTest::newRow("minor: Minor menu does nothing")
        << minor << Command::MinorMenu << minorChart << "Major"
        << "";
    // In the minor mode, Over and Bend leave the minor chart and the score untouched.
    QTest::newRow("minor: Over does nothing") << minor << Command::Over << minorChart << "Major"
                                              << "";
    QTest::newRow("minor: Bend does nothing") << minor << Command::Bend << minorChart << "Major"
                                              << "";
}

void TestChartModes::transitions()
{
    QFETCH(QList<Command>, setup);
    QFETCH(Command, command);
    QFETCH(QString, chart);
    QFETCH(QString, caption);
    QFETCH(QString, score);
    Window window;
    for (Command step : setup)
        window.run(step);
    // A setup of MinorMenu writes its own mode line, so the memo is cleared before the command.
    // The isModified check then requires that only text the command writes marks the memo
    // modified.
    window.memo->clearLines();

    window.run(command);
    QCOMPARE(window.chart(), chart);
    QCOMPARE(window.keyMode->text(), caption);
    QCOMPARE(window.memo->text(), score);
    QCOMPARE(window.memo->isModified(), !score.isEmpty());
}

void TestChartModes::modeLineOnEmptyScoreThenTokenJoins()
{
    Window window;
    QVERIFY(window.showActive());
    // One line, the mode line, exists after the menu. The clicked cell's token then joins that
    // same line instead of starting a new one.
    window.run(Command::MinorMenu);
    QCOMPARE(window.memo->lineCount(), 1);
    // Column 2, row 1 is hole 2 blow of the minor chart, whose token begins with ﾐb.
    window.clickCell(2, 1);
    QCOMPARE(window.memo->text(), QStringLiteral("=== Minor === ﾐb(２:ふ)\r\n"));
}

void TestChartModes::minorThenMajorAddsTwoModeLines()
{
    Window window;
    window.run(Command::MinorMenu);
    window.run(Command::MajorMenu);
    // Each key-mode change appends its own line; the later Major line does not replace the Minor
    // one.
    QCOMPARE(window.memo->text(), QStringLiteral("=== Minor ===\r\n=== Major ===\r\n"));
    QCOMPARE(window.chart(), QStringLiteral("Mj ふ"));
}

void TestChartModes::blankTechniqueCellAddsNothingThenNoteJoins()
{
    Window window;
    QVERIFY(window.showActive());
    window.run(Command::Bend);
    // In the bend chart, hole 1 blow is a blank technique cell, so clicking it adds nothing. Hole
    // 5 draw at column 5, row 2 then adds its token with a leading space and no line ending.
    window.clickCell(1, 1);
    QCOMPARE(window.memo->text(), QString());
    window.clickCell(5, 2);
    QCOMPARE(window.memo->text(), QStringLiteral(" ﾌｧb(５:すB)"));
}

QTEST_MAIN(TestChartModes)
#include "tst_chartmodes.moc"
