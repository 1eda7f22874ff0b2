// The key-mode menu and the Over and Bend buttons, through the real actions and buttons.
#include "app/Unit1.h"
#include "controls/memo.h"
#include "controls/stringgrid.h"
#include "tests/support/scriptedprompts.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

namespace {

enum class Command { MajorMenu, MinorMenu, Over, Bend };

struct Window {
    TForm1 form { std::make_unique<ScriptedPrompts>() };
    StringGrid *grid = form.findChild<StringGrid *>(QStringLiteral("SG1"));
    Memo *memo = form.findChild<Memo *>(QStringLiteral("Memo1"));
    QPushButton *keyMode = form.findChild<QPushButton *>(QStringLiteral("Button1"));

    void run(Command command)
    {
        switch (command) {
        case Command::MajorMenu:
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
    QTest::addColumn<QList<Command>>("setup");
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("chart");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("score");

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
    window.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.form));
    window.run(Command::MinorMenu);
    QCOMPARE(window.memo->lineCount(), 1);
    const QRect hole2 = window.grid->visualRect(window.grid->model()->index(1, 2));
    QTest::mouseClick(window.grid->viewport(), Qt::LeftButton, {}, hole2.center());
    QCOMPARE(window.memo->text(), QStringLiteral("=== Minor === ﾐb(２:ふ)\r\n"));
}

void TestChartModes::minorThenMajorAddsTwoModeLines()
{
    Window window;
    window.run(Command::MinorMenu);
    window.run(Command::MajorMenu);
    QCOMPARE(window.memo->text(), QStringLiteral("=== Minor ===\r\n=== Major ===\r\n"));
    QCOMPARE(window.chart(), QStringLiteral("Mj ふ"));
}

void TestChartModes::blankTechniqueCellAddsNothingThenNoteJoins()
{
    Window window;
    window.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.form));
    window.run(Command::Bend);
    const QRect blank = window.grid->visualRect(window.grid->model()->index(1, 1));
    const QRect hole5 = window.grid->visualRect(window.grid->model()->index(2, 5));
    QTest::mouseClick(window.grid->viewport(), Qt::LeftButton, {}, blank.center());
    QCOMPARE(window.memo->text(), QString());
    QTest::mouseClick(window.grid->viewport(), Qt::LeftButton, {}, hole5.center(), 1000);
    QCOMPARE(window.memo->text(), QStringLiteral(" ﾌｧb(５:すB)"));
}

QTEST_MAIN(TestChartModes)
#include "tst_chartmodes.moc"
