// Whether the program finds a display to open its window on, from the platform asked for and the
// display variables, before Qt would abort on its own.
#include "app/desktopcheck.h"

#include <QTest>
#include <vector>

using namespace Qt::Literals::StringLiterals;

// Each row of display_data gives hasDisplay the platform asked for and the two display values, and
// says whether a window can be opened; an empty QByteArray is used wherever a row gives nothing.
class TestDesktopCheck : public QObject {
    Q_OBJECT

private slots:
    void display_data();
    void display();
    void platformOption_data();
    void platformOption();
};

void TestDesktopCheck::display_data()
{
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<bool>("found");
    QTest::newRow("nothing at all") << QByteArray() << QByteArray() << QByteArray() << false;
    QTest::newRow("an X display") << QByteArray() << QByteArray(":0") << QByteArray() << true;
    QTest::newRow("a Wayland display")
        << QByteArray() << QByteArray() << QByteArray("wayland-0") << true;
    QTest::newRow("X asked for, no display")
        << QByteArray("xcb") << QByteArray() << QByteArray() << false;
    // Whatever follows the colon is left out of the check, so "wayland-egl" with options still
    // needs a Wayland display, and with none the answer is false.
    QTest::newRow("Wayland with options, no display")
        << QByteArray("wayland-egl:nodecorations") << QByteArray() << QByteArray() << false;
    // In a list separated by ';', every entry here needs a display, so none of them can be used;
    // compare the row after the next one, where one entry that needs no display is enough.
    QTest::newRow("Wayland then X, no display")
        << QByteArray("wayland;xcb") << QByteArray() << QByteArray() << false;
    QTest::newRow("offscreen needs no display")
        << QByteArray("offscreen") << QByteArray() << QByteArray() << true;
    QTest::newRow("a framebuffer with options")
        << QByteArray("linuxfb:fb=/dev/fb0") << QByteArray() << QByteArray() << true;
    QTest::newRow("X first, then offscreen")
        << QByteArray("xcb;offscreen") << QByteArray() << QByteArray() << true;
    // ";" holds only empty entries, and an empty name counts as no platform that can do without a
    // display.
    QTest::newRow("an empty list entry")
        << QByteArray(";") << QByteArray() << QByteArray() << false;
}

void TestDesktopCheck::display()
{
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, wayland);
    QFETCH(bool, found);
    // The braces fill the value hasDisplay reads in the order platform, X display, Wayland
    // display.
    QCOMPARE(hasDisplay({ platform, display, wayland }), found);
}

// Qt's -platform option, which wins over QT_QPA_PLATFORM as it does in Qt.
void TestDesktopCheck::platformOption_data()
{
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<QByteArray>("platform");
    // Argument 0 is the program's own name, so with no option the "xcb" set in platformOption
    // comes back unchanged.
    QTest::newRow("no option") << QByteArrayList { "vintrope" } << QByteArray("xcb");
    QTest::newRow("the option") << QByteArrayList { "vintrope", "-platform", "offscreen" }
                                << QByteArray("offscreen");
    // Both the one-dash and the two-dash spelling are accepted, and the later option replaces the
    // earlier: "minimal", not "offscreen".
    QTest::newRow("the last one wins") << QByteArrayList { "vintrope", "-platform", "offscreen",
        "--platform", "minimal" } << QByteArray("minimal");
    QTest::newRow("the option without a value")
        << QByteArrayList { "vintrope", "-platform" } << QByteArray("xcb");
}

void TestDesktopCheck::platformOption()
{
    QFETCH(QByteArrayList, arguments);
    QFETCH(QByteArray, platform);
    // The variable is set again for every row, so each row starts from the same environment value.
    qputenv("QT_QPA_PLATFORM", "xcb");
    std::vector<char *> argv;
    // The loop takes each QByteArray by non-const reference, so data() gives a writable char *
    // into the list's own buffer, which lives until this function returns, as argv needs.
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    // No null pointer is added after the last argument, so only the count given bounds the list.
    QCOMPARE(displayEnvironment(int(argv.size()), argv.data()).platform, platform);
}

// QTEST_GUILESS_MAIN creates a QCoreApplication, so no platform plugin is loaded and the rows run
// with or without a display.
QTEST_GUILESS_MAIN(TestDesktopCheck)
#include "tst_desktopcheck.moc"
