// Reading back what note entry writes: every note of the four charts as the grid's click writes
// it, and the spans of a score entered through the window.
#include "charts/chartview.h"
#include "controls/memo.h"
#include "controls/stringgrid.h"
#include "notation/chart.h"
#include "notation/charttables.h"
#include "notation/scorereader.h"
#include "score/notetoken.h"
#include "tests/support/charttable.h"
#include "tests/support/formfixture.h"
#include "tests/support/problemwords.h"

#include <QTest>
#include <QTextBlock>

using notation::Breath;
using notation::Chart;
using notation::KeyMode;
using notation::NoteEvent;
using notation::Technique;

// These declarations let QTest::addColumn and QFETCH carry Chart, Breath and Technique values
// through QVariant; without them the data table would not compile.
Q_DECLARE_METATYPE(Chart)
Q_DECLARE_METATYPE(Breath)
Q_DECLARE_METATYPE(Technique)

class TestNoteEntryReading : public QObject {
    Q_OBJECT
private slots:
    // QTest pairs everyChartCell_data with everyChartCell by the _data suffix, so everyChartCell
    // runs once for each row added there.
    void everyChartCell_data();
    void everyChartCell();
    void spansOfAScoreWrittenByNoteEntry();
};

// The token comes from note entry's own writer over the chart in the grid; the expected pitches
// and tabs are those of a C harmonica as a player knows them.
void TestNoteEntryReading::everyChartCell_data()
{
    // The column order must match the order of the values streamed after each newRow, because
    // QTest assigns them to columns by position.
    QTest::addColumn<Chart>("chart");
    QTest::addColumn<int>("hole");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("pitch");
    QTest::addColumn<Breath>("breath");
    QTest::addColumn<Technique>("technique");
    QTest::addColumn<QString>("tab");
    const Breath blow = Breath::Blow;
    const Breath draw = Breath::Draw;
    const Technique none = Technique::None;
    const Technique bend = Technique::Bend;
    const Technique over = Technique::Over;
    // The pitch is a MIDI key number, with 60 for C4 and one step per semitone; for example, hole
    // 2 blow E4 is 60 + 4 = 64. Row 1 of the grid is the blow row, and its tab is the bare hole
    // number.
    QTest::newRow("major hole 1 blow C4") << Chart::Major << 1 << 1 << 60 << blow << none << "1";
    QTest::newRow("major hole 2 blow E4") << Chart::Major << 2 << 1 << 64 << blow << none << "2";
    QTest::newRow("major hole 3 blow G4") << Chart::Major << 3 << 1 << 67 << blow << none << "3";
    QTest::newRow("major hole 4 blow C5") << Chart::Major << 4 << 1 << 72 << blow << none << "4";
    QTest::newRow("major hole 5 blow E5") << Chart::Major << 5 << 1 << 76 << blow << none << "5";
    QTest::newRow("major hole 6 blow G5") << Chart::Major << 6 << 1 << 79 << blow << none << "6";
    QTest::newRow("major hole 7 blow C6") << Chart::Major << 7 << 1 << 84 << blow << none << "7";
    QTest::newRow("major hole 8 blow E6") << Chart::Major << 8 << 1 << 88 << blow << none << "8";
    QTest::newRow("major hole 9 blow G6") << Chart::Major << 9 << 1 << 91 << blow << none << "9";
    QTest::newRow("major hole 10 blow C7") << Chart::Major << 10 << 1 << 96 << blow << none << "10";
    // Row 2 is the draw row, and its tab puts "-" before the hole number.
    QTest::newRow("major hole 1 draw D4") << Chart::Major << 1 << 2 << 62 << draw << none << "-1";
    QTest::newRow("major hole 2 draw G4") << Chart::Major << 2 << 2 << 67 << draw << none << "-2";
    QTest::newRow("major hole 3 draw B4") << Chart::Major << 3 << 2 << 71 << draw << none << "-3";
    QTest::newRow("major hole 4 draw D5") << Chart::Major << 4 << 2 << 74 << draw << none << "-4";
    QTest::newRow("major hole 5 draw F5") << Chart::Major << 5 << 2 << 77 << draw << none << "-5";
    QTest::newRow("major hole 6 draw A5") << Chart::Major << 6 << 2 << 81 << draw << none << "-6";
    QTest::newRow("major hole 7 draw B5") << Chart::Major << 7 << 2 << 83 << draw << none << "-7";
    QTest::newRow("major hole 8 draw D6") << Chart::Major << 8 << 2 << 86 << draw << none << "-8";
    QTest::newRow("major hole 9 draw F6") << Chart::Major << 9 << 2 << 89 << draw << none << "-9";
    QTest::newRow("major hole 10 draw A6")
        << Chart::Major << 10 << 2 << 93 << draw << none << "-10";
    // The minor chart differs from the major only at hole 2, 5 and 8 blow (63, 75 and 87 instead
    // of 64, 76 and 88) and at hole 6 and 10 draw (80 and 92 instead of 81 and 93).
    QTest::newRow("minor hole 1 blow C4") << Chart::Minor << 1 << 1 << 60 << blow << none << "1";
    QTest::newRow("minor hole 2 blow Eb4") << Chart::Minor << 2 << 1 << 63 << blow << none << "2";
    QTest::newRow("minor hole 3 blow G4") << Chart::Minor << 3 << 1 << 67 << blow << none << "3";
    QTest::newRow("minor hole 4 blow C5") << Chart::Minor << 4 << 1 << 72 << blow << none << "4";
    QTest::newRow("minor hole 5 blow Eb5") << Chart::Minor << 5 << 1 << 75 << blow << none << "5";
    QTest::newRow("minor hole 6 blow G5") << Chart::Minor << 6 << 1 << 79 << blow << none << "6";
    QTest::newRow("minor hole 7 blow C6") << Chart::Minor << 7 << 1 << 84 << blow << none << "7";
    QTest::newRow("minor hole 8 blow Eb6") << Chart::Minor << 8 << 1 << 87 << blow << none << "8";
    QTest::newRow("minor hole 9 blow G6") << Chart::Minor << 9 << 1 << 91 << blow << none << "9";
    QTest::newRow("minor hole 10 blow C7") << Chart::Minor << 10 << 1 << 96 << blow << none << "10";
    QTest::newRow("minor hole 1 draw D4") << Chart::Minor << 1 << 2 << 62 << draw << none << "-1";
    QTest::newRow("minor hole 2 draw G4") << Chart::Minor << 2 << 2 << 67 << draw << none << "-2";
    QTest::newRow("minor hole 3 draw B4") << Chart::Minor << 3 << 2 << 71 << draw << none << "-3";
    QTest::newRow("minor hole 4 draw D5") << Chart::Minor << 4 << 2 << 74 << draw << none << "-4";
    QTest::newRow("minor hole 5 draw F5") << Chart::Minor << 5 << 2 << 77 << draw << none << "-5";
    QTest::newRow("minor hole 6 draw Ab5") << Chart::Minor << 6 << 2 << 80 << draw << none << "-6";
    QTest::newRow("minor hole 7 draw B5") << Chart::Minor << 7 << 2 << 83 << draw << none << "-7";
    QTest::newRow("minor hole 8 draw D6") << Chart::Minor << 8 << 2 << 86 << draw << none << "-8";
    QTest::newRow("minor hole 9 draw F6") << Chart::Minor << 9 << 2 << 89 << draw << none << "-9";
    QTest::newRow("minor hole 10 draw Ab6")
        << Chart::Minor << 10 << 2 << 92 << draw << none << "-10";
    // Only the bend chart's filled cells are listed: blow bends on holes 7 to 10 and draw bends on
    // holes 1 to 6. Each one is a semitone under the plain note, for example 84 to 83 on hole 7
    // blow, and its tab ends in an apostrophe.
    QTest::newRow("bend hole 7 blow B5") << Chart::Bend << 7 << 1 << 83 << blow << bend << "7'";
    QTest::newRow("bend hole 8 blow Eb6") << Chart::Bend << 8 << 1 << 87 << blow << bend << "8'";
    QTest::newRow("bend hole 9 blow F#6") << Chart::Bend << 9 << 1 << 90 << blow << bend << "9'";
    QTest::newRow("bend hole 10 blow B6") << Chart::Bend << 10 << 1 << 95 << blow << bend << "10'";
    QTest::newRow("bend hole 1 draw Db4") << Chart::Bend << 1 << 2 << 61 << draw << bend << "-1'";
    QTest::newRow("bend hole 2 draw Gb4") << Chart::Bend << 2 << 2 << 66 << draw << bend << "-2'";
    QTest::newRow("bend hole 3 draw Bb4") << Chart::Bend << 3 << 2 << 70 << draw << bend << "-3'";
    QTest::newRow("bend hole 4 draw Db5") << Chart::Bend << 4 << 2 << 73 << draw << bend << "-4'";
    QTest::newRow("bend hole 5 draw E5") << Chart::Bend << 5 << 2 << 76 << draw << bend << "-5'";
    QTest::newRow("bend hole 6 draw Ab5") << Chart::Bend << 6 << 2 << 80 << draw << bend << "-6'";
    // In the over chart the expected breath follows the grid row (row 1 Blow, row 2 Draw), while
    // the tab marks overdraws as "-7o" and overblows as "1o". Each is a semitone above the higher
    // plain note of its hole, for example 84 to 85 on hole 7.
    QTest::newRow("over hole 7 overdraw C#6")
        << Chart::Over << 7 << 1 << 85 << blow << over << "-7o";
    QTest::newRow("over hole 9 overdraw G#6")
        << Chart::Over << 9 << 1 << 92 << blow << over << "-9o";
    QTest::newRow("over hole 1 overblow D#4")
        << Chart::Over << 1 << 2 << 63 << draw << over << "1o";
    QTest::newRow("over hole 4 overblow D#5")
        << Chart::Over << 4 << 2 << 75 << draw << over << "4o";
    QTest::newRow("over hole 5 overblow F#5")
        << Chart::Over << 5 << 2 << 78 << draw << over << "5o";
    QTest::newRow("over hole 6 overblow A#5")
        << Chart::Over << 6 << 2 << 82 << draw << over << "6o";
}

// The test builds the chart in a grid, lets note entry write the token for one cell, and parses
// that token alone.
void TestNoteEntryReading::everyChartCell()
{
    QFETCH(Chart, chart);
    QFETCH(int, hole);
    QFETCH(int, row);
    QFETCH(int, pitch);
    QFETCH(Breath, breath);
    QFETCH(Technique, technique);
    QFETCH(QString, tab);
    // The grid is sized by the notation constants and filled from the same table the window uses,
    // so noteToken reads the cells a click would read.
    StringGrid grid(notation::columnCount, notation::rowCount);
    charts::writeChart(grid, chartTable(chart));
    const QString token = score::noteToken(grid, hole, row);

    // The parse is of the lone token, with no mode line before it.
    const notation::ScoreReading reading = notation::parseScore(token);
    QCOMPARE(problemWords(reading.problems), QStringList());
    QCOMPARE(reading.notes.size(), 1);
    const NoteEvent &note = reading.notes.first();
    QCOMPARE(note.hole, hole);
    QCOMPARE(note.breath, breath);
    QCOMPARE(note.technique, technique);
    QCOMPARE(note.pitch, pitch);
    QCOMPARE(note.westernTab(), tab);
    // A lone token as noteToken writes it reads as two eighths in major mode, whatever the chart.
    QCOMPARE(note.eighths, 2);
    QCOMPARE(note.keyMode, KeyMode::Major);
    QCOMPARE(note.span, (notation::TextSpan { 0, 1, int(token.size()) - 1 }));
}
// A score entered through the window: notes on several lines, marks, a full line, the
// explanation lines and both mode lines, every chart. Each span must cover exactly the token
// note entry wrote, in the block a highlighter would use.
void TestNoteEntryReading::spansOfAScoreWrittenByNoteEntry()
{
    // FormFixture drives the real window, so these spans come from text the window itself wrote.
    FormFixture window;
    // The window must be shown and active before clickCell and click can reach its widgets.
    QVERIFY(window.showActive());
    // Each Entered is the line, token text, length in eighths and mode that one click is expected
    // to leave in the memo.
    struct Entered {
        int line;
        QString token;
        int eighths;
        KeyMode mode;
    };
    QList<Entered> expected;
    // enter clicks a cell and records its expectation. Notes are compared by index afterwards, so
    // the enter calls must follow the order in which the notes appear in the memo text.
    const auto enter = [&](int hole, int row, int line, const char16_t *token, int eighths,
                           KeyMode mode = KeyMode::Major) {
        window.clickCell(hole, row);
        expected.append({ line, QString::fromUtf16(token), eighths, mode });
    };
    enter(4, 1, 0, u"ド(４:ふ)", 2);
    enter(4, 2, 0, u"レ(４:す)", 4);
    window.click("SpeedButton3");
    enter(5, 1, 0, u"ミ(５:ふ)", 2);
    enter(6, 1, 0, u"ソ(６:ふ)", 2);
    enter(6, 2, 0, u"ラ(６:す)", 2); // the line is full now: 54 bytes
    enter(7, 1, 1, u"ド(７:ふ)", 2);
    window.click("Button9"); // lines 2 and 3
    enter(8, 2, 3, u"レ(８:す)", 2);
    window.trigger("miNor1"); // line 4
    // Under the minor mode line, this entry is expected to be one eighth long and in minor mode.
    enter(2, 1, 4, u"ﾐb(２:ふ)", 1, KeyMode::Minor);
    window.click("SpeedButton1");
    window.click("Button5");
    window.click("Button5"); // line 5
    enter(6, 2, 5, u"ﾗb(６:す)", 2, KeyMode::Minor);
    window.trigger("maJor1"); // line 6
    window.click("Button8");
    enter(3, 2, 6, u"シb(３:すB)", 2);
    window.click("Button7");
    enter(6, 2, 6, u"ラ#(６:すO)", 4);
    window.click("SpeedButton3");
    enter(9, 1, 6, u"ソ#(９:ふO)", 2);

    const Memo &memo = *window.memo();
    // The whole memo text is parsed, including the explanation lines and mode lines.
    const notation::ScoreReading reading = notation::parseScore(memo.text());
    QCOMPARE(problemWords(reading.problems), QStringList());
    // Equal counts mean each click gave exactly one note and the other lines gave none.
    QCOMPARE(reading.notes.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const notation::TextSpan span = reading.notes.at(i).span;
        // The block is looked up by the span's line, as a highlighter would, so the span's indexes
        // are positions inside that block.
        const QString block = memo.document()->findBlockByNumber(span.line).text();
        QCOMPARE(span.line, expected.at(i).line);
        // The length is last - first + 1 because last is inclusive; for the span {0, 1, 6} this
        // takes six characters.
        QCOMPARE(block.mid(span.first, span.last - span.first + 1), expected.at(i).token);
        // A space must come before each token. This also requires first to be at least 1, so the
        // lookup never reads before the start of the block.
        QCOMPARE(block.at(span.first - 1), QChar(u' '));
        QCOMPARE(reading.notes.at(i).eighths, expected.at(i).eighths);
        QCOMPARE(reading.notes.at(i).keyMode, expected.at(i).mode);
    }
}

// QTEST_MAIN creates the application object that the window's widgets need before any test slot
// runs.
QTEST_MAIN(TestNoteEntryReading)
#include "tst_noteentryreading.moc"
