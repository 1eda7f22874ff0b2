// Note entry and the score marks: the 50-byte rule, duration marks, line breaks, explanations,
// and the whole path from a click on the chart to the bytes of the score.
#include "app/Unit1.h"
#include "controls/memo.h"
#include "controls/stringgrid.h"
#include "score/scoremarks.h"
#include "tests/support/scriptedprompts.h"
#include "text/cp932.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

const QString majorToken = QStringLiteral(" ド(４:ふ)"); // 10 bytes
const QString bendToken = QStringLiteral(" ﾌｧb(５:すB)"); // 12 bytes

QString crlf(QString lfText)
{
    return lfText.replace(u'\n', QStringLiteral("\r\n"));
}

QByteArray sjis(const QString &text)
{
    return cp932::encode(text).bytes;
}

QPoint cellCenter(StringGrid *grid, int column, int row)
{
    return grid->visualRect(grid->model()->index(row, column)).center();
}

} // namespace

class TestNoteEntry : public QObject {
    Q_OBJECT
private slots:
    void tokenPlacement_data();
    void tokenPlacement();
    void tokensPerLine_data();
    void tokensPerLine();
    void durationMarksJoinAnyLine_data();
    void durationMarksJoinAnyLine();
    void lineBreakEndsThenAddsLine();
    void explanationLinesThenTokenJoins();

    void workedExampleByClicks_data();
    void workedExampleByClicks();
    void twoPressesAddTwiceDoubleClickOnce();
    void arrowKeysAddEveryCellMovedTo();
    void wheelStepAddsDrawToken();
    void copyAllCopiesWholeScoreAndKeepsSelection();
};

void TestNoteEntry::tokenPlacement_data()
{
    QTest::addColumn<QString>("text"); // LF stands for CR LF
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("expected");
    const QString bytes49(49, u'a');
    const QString bytes50(50, u'a');
    QTest::newRow("first token on empty score is the whole text") << "" << majorToken << majorToken;
    QTest::newRow("49-byte line takes one more") << bytes49 << majorToken << bytes49 + majorToken;
    QTest::newRow("50-byte line sends token to new line")
        << bytes50 << majorToken << bytes50 + u'\n' + majorToken;
    QTest::newRow("25 full-width characters count as 50 bytes")
        << QString(25, u'あ') << majorToken << QString(25, u'あ') + u'\n' + majorToken;
    QTest::newRow("24 full-width and one ascii count as 49 bytes")
        << QString(24, u'あ') + u'a' << bendToken << QString(24, u'あ') + u'a' + bendToken;
    QTest::newRow("half-width katakana count one byte each")
        << QString(49, u'ｱ') << majorToken << QString(49, u'ｱ') + majorToken;
    QTest::newRow("token joins line before final break")
        << "abc\n"
        << majorToken << u"abc" + majorToken + u'\n';
    QTest::newRow("token joins mode line") << "=== Minor ===\n"
                                           << majorToken << u"=== Minor ===" + majorToken + u'\n';
    QTest::newRow("full line before break gets new line")
        << bytes50 + u'\n' << majorToken << bytes50 + u'\n' + majorToken + u'\n';
    QTest::newRow("blank cell leaves short line as it was") << "abc"
                                                            << ""
                                                            << "abc";
    QTest::newRow("blank cell ends a full line") << bytes50 << "" << bytes50 + u'\n';
    QTest::newRow("blank cell after ended full line adds empty line")
        << bytes50 + u'\n' << "" << bytes50 + u"\n\n";
}

void TestNoteEntry::tokenPlacement()
{
    QFETCH(QString, text);
    QFETCH(QString, token);
    QFETCH(QString, expected);
    Memo memo;
    memo.loadText(text);
    score::enterNote(memo, token);
    QCOMPARE(sjis(memo.text()), sjis(crlf(expected)));
}

void TestNoteEntry::tokensPerLine_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("firstLineBytes");
    QTest::newRow("five 10-byte tokens make 50 bytes") << majorToken << 50;
    QTest::newRow("five 12-byte tokens make 60 bytes") << bendToken << 60;
}

void TestNoteEntry::tokensPerLine()
{
    QFETCH(QString, token);
    QFETCH(int, firstLineBytes);
    Memo memo;
    for (int i = 0; i < 6; ++i)
        score::enterNote(memo, token);
    QCOMPARE(memo.lineCount(), 2);
    QCOMPARE(cp932::byteLength(memo.line(0)), firstLineBytes);
    QCOMPARE(memo.line(1), token);
}

void TestNoteEntry::durationMarksJoinAnyLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("expected");
    QTest::newRow("eighth on empty score") << "" << score::eighthNote << "-";
    QTest::newRow("quarter after token") << majorToken << score::quarterNote << majorToken + u"--";
    QTest::newRow("half on 60-byte line")
        << QString(60, u'a') << score::halfNote << QString(60, u'a') + u"----";
    QTest::newRow("mark before final break") << "abc\n" << score::quarterNote << "abc--\n";
}

void TestNoteEntry::durationMarksJoinAnyLine()
{
    QFETCH(QString, text);
    QFETCH(QString, mark);
    QFETCH(QString, expected);
    Memo memo;
    memo.loadText(text);
    score::appendToLastLine(memo, mark);
    QCOMPARE(memo.text(), crlf(expected));
}

void TestNoteEntry::lineBreakEndsThenAddsLine()
{
    Memo memo;
    score::enterNote(memo, majorToken);
    score::addLineBreak(memo);
    QCOMPARE(memo.lineCount(), 1);
    score::enterNote(memo, majorToken);
    QCOMPARE(memo.text(), majorToken + majorToken + u"\r\n");
    score::addLineBreak(memo);
    score::enterNote(memo, majorToken);
    QCOMPARE(memo.text(), majorToken + majorToken + u"\r\n" + majorToken + u"\r\n");
}

void TestNoteEntry::explanationLinesThenTokenJoins()
{
    Memo memo;
    score::enterNote(memo, majorToken);
    score::addExplanation(memo, QStringLiteral("bend hint"), QStringLiteral("over hint"));
    score::enterNote(memo, majorToken);
    QCOMPARE(memo.text(), majorToken + u"\r\nB : bend hint\r\nO : over hint" + majorToken);
}

// The worked example: each row applies the first `steps` actions to a fresh window.
void TestNoteEntry::workedExampleByClicks_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("count");
    const QString line = QStringLiteral(" ド(４:ふ) レ(４:す)--");
    QTest::newRow("hole 4 blow") << 1 << QStringLiteral(" ド(４:ふ)") << 1;
    QTest::newRow("hole 4 draw") << 2 << QStringLiteral(" ド(４:ふ) レ(４:す)") << 1;
    QTest::newRow("quarter note") << 3 << line << 1;
    QTest::newRow("line break ends line") << 4 << line + u"\r\n" << 1;
    QTest::newRow("hole 5 blow joins ended line") << 5 << line + u" ミ(５:ふ)\r\n" << 1;
    QTest::newRow("second line break adds line") << 6 << line + u" ミ(５:ふ)\r\n\r\n" << 2;
    QTest::newRow("hole 6 draw on new line") << 7 << line + u" ミ(５:ふ)\r\n ラ(６:す)\r\n" << 2;
}

void TestNoteEntry::workedExampleByClicks()
{
    QFETCH(int, steps);
    QFETCH(QString, expected);
    QFETCH(int, count);
    TForm1 form(std::make_unique<ScriptedPrompts>());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *grid = form.findChild<StringGrid *>(QStringLiteral("SG1"));
    auto *memo = form.findChild<Memo *>(QStringLiteral("Memo1"));
    auto *lineBreak = form.findChild<QPushButton *>(QStringLiteral("Button5"));
    auto *quarter = form.findChild<QToolButton *>(QStringLiteral("SpeedButton2"));
    const QList<std::function<void()>> actions {
        [&] { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(grid, 4, 1)); },
        [&] { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(grid, 4, 2)); },
        [&] { QTest::mouseClick(quarter, Qt::LeftButton); },
        [&] { QTest::mouseClick(lineBreak, Qt::LeftButton); },
        [&] { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(grid, 5, 1)); },
        [&] { QTest::mouseClick(lineBreak, Qt::LeftButton); },
        [&] { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(grid, 6, 2)); },
    };
    for (int i = 0; i < steps; ++i)
        actions.at(i)();
    QCOMPARE(sjis(memo->text()), sjis(expected));
    QCOMPARE(memo->lineCount(), count);
    QVERIFY(memo->isModified());
}

void TestNoteEntry::twoPressesAddTwiceDoubleClickOnce()
{
    TForm1 form(std::make_unique<ScriptedPrompts>());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *grid = form.findChild<StringGrid *>(QStringLiteral("SG1"));
    auto *memo = form.findChild<Memo *>(QStringLiteral("Memo1"));
    const QPoint hole1 = cellCenter(grid, 1, 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, hole1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, hole1, 1000);
    QCOMPARE(memo->text(), QStringLiteral(" ド(１:ふ) ド(１:ふ)"));
    memo->clearLines();
    // Through the window, so that Qt itself turns the second press into a double-click.
    const QPoint hole2 = grid->viewport()->mapTo(&form, cellCenter(grid, 2, 2));
    QTest::mouseDClick(form.windowHandle(), Qt::LeftButton, {}, hole2);
    QCOMPARE(memo->text(), QStringLiteral(" ソ(２:す)"));
}

void TestNoteEntry::arrowKeysAddEveryCellMovedTo()
{
    TForm1 form(std::make_unique<ScriptedPrompts>());
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto *grid = form.findChild<StringGrid *>(QStringLiteral("SG1"));
    auto *memo = form.findChild<Memo *>(QStringLiteral("Memo1"));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Up); // already in row 1: nothing
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_End);
    QTest::keyClick(grid, Qt::Key_Right); // already in column 10: nothing
    QCOMPARE(memo->text(), QStringLiteral(" ミ(２:ふ) ソ(２:す) ラ(10:す)"));
}

void TestNoteEntry::wheelStepAddsDrawToken()
{
    TForm1 form(std::make_unique<ScriptedPrompts>());
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto *grid = form.findChild<StringGrid *>(QStringLiteral("SG1"));
    auto *memo = form.findChild<Memo *>(QStringLiteral("Memo1"));
    grid->setFocus();
    const QPoint at = cellCenter(grid, 1, 1);
    for (int step = 0; step < 3; ++step) {
        QWheelEvent wheel(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &wheel);
    }
    QCOMPARE(memo->text(), QStringLiteral(" レ(１:す)"));
}

void TestNoteEntry::copyAllCopiesWholeScoreAndKeepsSelection()
{
    TForm1 form(std::make_unique<ScriptedPrompts>());
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto *memo = form.findChild<Memo *>(QStringLiteral("Memo1"));
    auto *copyAll = form.findChild<QPushButton *>(QStringLiteral("Button6"));
    memo->loadText(QStringLiteral("one\ntwo"));
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(copyAll, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one\ntwo"));
    QCOMPARE(memo->textCursor().selectedText(), QStringLiteral("one\u2029two"));
    QVERIFY(copyAll->hasFocus());
}

QTEST_MAIN(TestNoteEntry)
#include "tst_noteentry.moc"
