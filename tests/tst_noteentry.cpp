// Note entry and the score marks: the 50-byte rule, duration marks, line breaks, explanations,
// and the whole path from a click on the chart to the bytes of the score.
#include "controls/memo.h"
#include "controls/stringgrid.h"
#include "notation/marks.h"
#include "notation/scorereader.h"
#include "score/scoremarks.h"
#include "tests/support/formfixture.h"
#include "text/cp932.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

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
    void restItemThenDurationButton_data();
    void restItemThenDurationButton();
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
    QTest::newRow("eighth on empty score") << "" << notation::eighthNote << "-";
    QTest::newRow("quarter after token")
        << majorToken << notation::quarterNote << majorToken + u"--";
    QTest::newRow("half on 60-byte line")
        << QString(60, u'a') << notation::halfNote << QString(60, u'a') + u"----";
    QTest::newRow("mark before final break") << "abc\n" << notation::quarterNote << "abc--\n";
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
    FormFixture window;
    QVERIFY(window.showActive());
    const QList<std::function<void()>> actions {
        [&] { window.clickCell(4, 1); },
        [&] { window.clickCell(4, 2); },
        [&] { window.click("SpeedButton2"); },
        [&] { window.click("Button5"); },
        [&] { window.clickCell(5, 1); },
        [&] { window.click("Button5"); },
        [&] { window.clickCell(6, 2); },
    };
    for (int i = 0; i < steps; ++i)
        actions.at(i)();
    QCOMPARE(sjis(window.memo()->text()), sjis(expected));
    QCOMPARE(window.memo()->lineCount(), count);
    QVERIFY(window.memo()->isModified());
}

void TestNoteEntry::twoPressesAddTwiceDoubleClickOnce()
{
    FormFixture window;
    QVERIFY(window.showActive());
    window.clickCell(1, 1);
    window.clickCell(1, 1);
    QCOMPARE(window.memo()->text(), QStringLiteral(" ド(１:ふ) ド(１:ふ)"));
    window.memo()->clearLines();
    // Through the window, so that Qt itself turns the second press into a double-click.
    const QPoint hole2 = window.grid()->viewport()->mapTo(&window.form, window.cellCenter(2, 2));
    QTest::mouseDClick(window.form.windowHandle(), Qt::LeftButton, {}, hole2);
    QCOMPARE(window.memo()->text(), QStringLiteral(" ソ(２:す)"));
}

void TestNoteEntry::arrowKeysAddEveryCellMovedTo()
{
    FormFixture window;
    QVERIFY(window.showActive());
    StringGrid *grid = window.grid();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Up); // already in row 1: nothing
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_End);
    QTest::keyClick(grid, Qt::Key_Right); // already in column 10: nothing
    QCOMPARE(window.memo()->text(), QStringLiteral(" ミ(２:ふ) ソ(２:す) ラ(10:す)"));
}

void TestNoteEntry::wheelStepAddsDrawToken()
{
    FormFixture window;
    QVERIFY(window.showActive());
    StringGrid *grid = window.grid();
    grid->setFocus();
    const QPoint at = window.cellCenter(1, 1);
    for (int step = 0; step < 3; ++step) {
        QWheelEvent wheel(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &wheel);
    }
    QCOMPARE(window.memo()->text(), QStringLiteral(" レ(１:す)"));
}

void TestNoteEntry::copyAllCopiesWholeScoreAndKeepsSelection()
{
    FormFixture window;
    QVERIFY(window.showActive());
    window.memo()->loadText(QStringLiteral("one\ntwo"));
    QGuiApplication::clipboard()->clear();
    window.click("Button6");
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one\ntwo"));
    QCOMPARE(window.memo()->textCursor().selectedText(), QStringLiteral("one\u2029two"));
    QVERIFY(window.control(QStringLiteral("Button6"))->hasFocus());
}

// 編集 > 休符 enters the rest word as a click enters a token, by the 50-byte rule, silently; a
// duration button then gives it its length, and the score reads back one rest of that length.
void TestNoteEntry::restItemThenDurationButton_data()
{
    QTest::addColumn<QString>("text"); // LF stands for CR LF
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("eighths");
    QTest::newRow("quarter rest on an empty score") << ""
                                                    << "SpeedButton2"
                                                    << " 休--" << 2;
    QTest::newRow("eighth rest after a note")
        << majorToken << "SpeedButton1" << majorToken + u" 休-" << 1;
    QTest::newRow("half rest after a note's mark")
        << majorToken + u"--" << "SpeedButton3" << majorToken + u"-- 休----" << 4;
    QTest::newRow("49-byte line takes the rest")
        << QString(49, u'a') << "SpeedButton2" << QString(49, u'a') + u" 休--" << 2;
    QTest::newRow("50-byte line sends the rest to a new line")
        << QString(50, u'a') << "SpeedButton2" << QString(50, u'a') + u"\n 休--" << 2;
    QTest::newRow("after a mode line") << "=== Minor ==="
                                       << "SpeedButton1"
                                       << "=== Minor === 休-" << 1;
    QTest::newRow("on the empty line after a line break")
        << majorToken + u"\n\n"
        << "SpeedButton2" << majorToken + u"\n 休--\n"
        << 2;
}

void TestNoteEntry::restItemThenDurationButton()
{
    QFETCH(QString, text);
    QFETCH(QString, button);
    QFETCH(QString, expected);
    QFETCH(int, eighths);
    FormFixture window;
    QVERIFY(window.showActive());
    Memo &memo = *window.memo();
    memo.loadText(crlf(text));
    memo.setModified(false);

    window.trigger("rest1");
    QVERIFY(memo.isModified());
    QVERIFY(window.sound->log.isEmpty());
    // Without its dashes the word is still text.
    QVERIFY(notation::parseScore(memo.text()).rests.isEmpty());
    window.click(button.toLatin1().constData());
    QCOMPARE(sjis(memo.text()), sjis(crlf(expected)));
    QVERIFY(window.sound->log.isEmpty());

    const notation::ScoreReading reading = notation::parseScore(memo.text());
    QCOMPARE(reading.rests.size(), 1);
    QCOMPARE(reading.rests.first().eighths, eighths);
    QVERIFY(reading.problems.isEmpty());
}

QTEST_MAIN(TestNoteEntry)
#include "tst_noteentry.moc"
