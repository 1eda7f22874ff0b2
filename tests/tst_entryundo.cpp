// Undo of what note entry writes, through the window as a user works it: chart clicks, the small
// buttons, 欧米式タブを貼付け and Ctrl+Z. A paste is one undo step of its own, whatever comes
// before or after it; clicks keep the steps the text area gives them.
#include "tests/support/formfixture.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

namespace {

QString crlf(QString lfText)
{
    return lfText.replace(u'\n', u"\r\n"_s);
}

// Runs actions on the window, one a word group: "cell <column> <row>" clicks a chart cell,
// "paste <tab>" pastes the tab (a "|" in it stands for a line break), "button <name>" clicks a
// button, "undo" presses Ctrl+Z and "redo" Ctrl+Y in the score.
void run(FormFixture &window, const QStringList &actions)
{
    for (const QString &action : actions) {
        const QString argument = action.section(u' ', 1);
        if (action.startsWith(u"cell "_s)) {
            window.clickCell(
                argument.section(u' ', 0, 0).toInt(), argument.section(u' ', 1).toInt());
        } else if (action.startsWith(u"paste "_s)) {
            QGuiApplication::clipboard()->setText(QString(argument).replace(u'|', u'\n'));
            window.trigger("pasteWestern1");
        } else if (action.startsWith(u"button "_s)) {
            window.click(argument.toLatin1().constData());
        } else if (action == u"undo") {
            QTest::keyClick(window.memo(), Qt::Key_Z, Qt::ControlModifier);
        } else if (action == u"redo") {
            QTest::keyClick(window.memo(), Qt::Key_Y, Qt::ControlModifier);
        } else {
            QFAIL(qPrintable(u"unknown action: "_s + action));
        }
    }
}

} // namespace

class TestEntryUndo : public QObject {
    Q_OBJECT
private slots:
    void undoSteps_data();
    void undoSteps();
};

void TestEntryUndo::undoSteps_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("expected"); // LF stands for CR LF
    const QString two = u" ド(４:ふ) レ(４:す)"_s;
    const QString pasted = u" ミ(５:ふ) ソ(６:ふ)"_s;
    QTest::newRow("undo of a paste after two clicks keeps the clicks")
        << QStringList { u"cell 4 1"_s, u"cell 4 2"_s, u"paste 5 6"_s, u"undo"_s } << two;
    QTest::newRow("a second undo after the paste takes back the clicks")
        << QStringList { u"cell 4 1"_s, u"cell 4 2"_s, u"paste 5 6"_s, u"undo"_s, u"undo"_s }
        << QString();
    QTest::newRow("undo of a paste into an empty score takes all of it")
        << QStringList { u"paste 5 6"_s, u"undo"_s } << QString();
    QTest::newRow("undo of a two-line paste takes all of it")
        << QStringList { u"paste 4|5"_s, u"undo"_s } << QString();
    QTest::newRow("undo of a paste of many lines after a click keeps the click")
        << QStringList { u"cell 4 1"_s, u"paste 4 4 4 4 4 4|5||6 -6--"_s, u"undo"_s }
        << u" ド(４:ふ)"_s;
    QTest::newRow("undo after a paste and a click takes back the click alone")
        << QStringList { u"paste 5 6"_s, u"cell 4 1"_s, u"undo"_s } << pasted;
    QTest::newRow("undo after a paste and a duration mark takes back the mark alone")
        << QStringList { u"paste 5 6"_s, u"button SpeedButton2"_s, u"undo"_s } << pasted;
    QTest::newRow("undo after a paste and 改行 takes back the break alone")
        << QStringList { u"paste 5 6"_s, u"button Button5"_s, u"undo"_s } << pasted;
    QTest::newRow("two pastes are two steps")
        << QStringList { u"paste 5 6"_s, u"paste 4"_s, u"undo"_s } << pasted;
    QTest::newRow("a paste between clicks is a step of its own") << QStringList { u"cell 4 1"_s,
        u"paste 5"_s, u"cell 4 2"_s, u"undo"_s, u"undo"_s } << u" ド(４:ふ)"_s;
    QTest::newRow("redo gives back the whole paste") << QStringList { u"cell 4 1"_s, u"paste 5|6"_s,
        u"undo"_s, u"redo"_s } << u" ド(４:ふ) ミ(５:ふ)\n ソ(６:ふ)\n"_s;
    QTest::newRow("redo gives back the paste alone") << QStringList { u"cell 4 1"_s, u"paste 5"_s,
        u"cell 4 2"_s, u"undo"_s, u"undo"_s, u"redo"_s }
                                                     << u" ド(４:ふ) ミ(５:ふ)"_s;

    // Clicks and the buttons are grouped as the text area groups typing: what joins the last line
    // joins the step before it, and a new line starts a step. A paste leaves that as it is.
    const auto cells = [](int count) {
        QStringList actions;
        for (int i = 0; i < count; ++i)
            actions << u"cell 4 1"_s;
        return actions;
    };
    const QString one = u" ド(４:ふ)"_s;
    QTest::newRow("clicks on one line are one step")
        << QStringList { u"cell 4 1"_s, u"cell 4 2"_s, u"undo"_s } << QString();
    QTest::newRow("a duration mark joins the clicks' step")
        << QStringList { u"cell 4 1"_s, u"button SpeedButton2"_s, u"undo"_s } << QString();
    QTest::newRow("改行 is a step of its own")
        << QStringList { u"cell 4 1"_s, u"button Button5"_s, u"undo"_s } << one;
    QTest::newRow("a click after 改行 starts a step")
        << QStringList { u"cell 4 1"_s, u"button Button5"_s, u"cell 4 2"_s, u"undo"_s }
        << u" ド(４:ふ)\n"_s;
    QTest::newRow("each 改行 is a step") << QStringList { u"cell 4 1"_s, u"button Button5"_s,
        u"button Button5"_s, u"cell 4 2"_s, u"undo"_s, u"undo"_s }
                                         << u" ド(４:ふ)\n"_s;
    QTest::newRow("a line the 50-byte rule starts is a step with the clicks on it")
        << cells(7) + QStringList { u"undo"_s } << one.repeated(5);
    QTest::newRow("clicks after a paste are one step of their own")
        << QStringList { u"paste 5 6"_s, u"cell 4 1"_s, u"cell 4 2"_s, u"undo"_s } << pasted;
    QTest::newRow("the line before it is the step before")
        << cells(7) + QStringList { u"undo"_s, u"undo"_s } << QString();
}

void TestEntryUndo::undoSteps()
{
    QFETCH(QStringList, actions);
    QFETCH(QString, expected);
    FormFixture window;
    QVERIFY(window.showActive());
    run(window, actions);
    QCOMPARE(window.memo()->text(), crlf(expected));
}

QTEST_MAIN(TestEntryUndo)
#include "tst_entryundo.moc"
