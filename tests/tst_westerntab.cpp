// The score to and from Western harmonica tab through the Edit menu: every chart cell to its tab
// and back to the same token, every spelling the paste reads, the words it refuses, and how a
// paste lands in the score by the rules of note entry.
#include "app/applicationtitle.h"
#include "charts/chartview.h"
#include "controls/memo.h"
#include "controls/stringgrid.h"
#include "notation/chart.h"
#include "notation/charttables.h"
#include "score/notetoken.h"
#include "tests/support/charttable.h"
#include "tests/support/formfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using notation::Chart;

// Registers Chart with Qt's meta-type system, so the QTest data columns below can hold a Chart and
// QFETCH can read it back.
Q_DECLARE_METATYPE(Chart)

namespace {

// Expected texts are written with LF, but the comparisons below expect Memo::text() to give CR LF;
// for example "a\nb" becomes "a\r\nb". The argument is taken by value, so replace() changes only
// the copy.
QString crlf(QString lfText)
{
    return lfText.replace(u'\n', u"\r\n"_s);
}

// The score's lines, without the empty ones at its end.
QStringList linesOf(const Memo &memo)
{
    // Reads each line by index. Only the trailing empty lines are dropped, so a paste that ends
    // with a line break still compares equal to a score that does not.
    QStringList lines;
    for (int i = 0; i < memo.lineCount(); ++i)
        lines << memo.line(i);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The log entries start with this title, taken from the running test binary's path, so expected
// entries match whatever the application derives for it.
QString caption()
{
    return applicationTitle(QApplication::applicationFilePath());
}

} // namespace

// QTest runs each _data slot first and then its test slot once per row that the data slot added.
class TestWesternTab : public QObject {
    Q_OBJECT
private slots:
    void everyCellThereAndBack_data();
    void everyCellThereAndBack();
    void wholeChartInOnePaste_data();
    void wholeChartInOnePaste();
    void copyKeepsMarksAndText_data();
    void copyKeepsMarksAndText();
    void spellings_data();
    void spellings();
    void pasteFollowsNoteEntry_data();
    void pasteFollowsNoteEntry();
    void unreadableWordsNamedOnce();
    void manyUnreadableWordsInAShortMessage_data();
    void manyUnreadableWordsInAShortMessage();
    void noTabEntersNothing_data();
    void noTabEntersNothing();
    void copyThenPasteGivesBackTheScore();
    void restWords_data();
    void restWords();
    void copiedRestPastesBackAsTheSameRest();
};

// Adds one row for each non-blank cell of the four charts, over holes 1 to 10 and rows 1 (blow)
// and 2 (draw).
void TestWesternTab::everyCellThereAndBack_data()
{
    QTest::addColumn<Chart>("chart");
    QTest::addColumn<int>("hole");
    QTest::addColumn<int>("row");
    const std::pair<Chart, const char *> charts[] {
        { Chart::Major, "major" },
        { Chart::Minor, "minor" },
        { Chart::Bend, "bend" },
        { Chart::Over, "over" },
    };
    for (const auto &[chart, name] : charts) {
        for (int row = 1; row <= 2; ++row) {
            for (int hole = 1; hole <= 10; ++hole) {
                // A blank cell gives no token to copy, so it gets no row.
                if (notation::cellText(chartTable(chart), hole, row) == notation::blankCell)
                    continue;
                // For example, hole 4 of the bend chart's second row is named "bend hole 4 draw
                // row".
                QTest::addRow("%s hole %d %s", name, hole, row == 1 ? "blow row" : "draw row")
                    << chart << hole << row;
            }
        }
    }
}

// A click on the cell gives a token; copying it as tab and pasting that tab into an empty score
// gives back the same token, in the key mode of the chart.
void TestWesternTab::everyCellThereAndBack()
{
    QFETCH(Chart, chart);
    QFETCH(int, hole);
    QFETCH(int, row);
    FormFixture fixture;
    // Fills the grid from the chart table, so noteToken reads the same cell text the chart would
    // show.
    charts::writeChart(*fixture.grid(), chartTable(chart));
    const QString token = score::noteToken(*fixture.grid(), hole, row);
    fixture.memo()->loadText(token);
    fixture.trigger("copyWestern1");
    const QString tab = QGuiApplication::clipboard()->text();
    // Every token contains '(' around its hole part, so a token that the copy left unconverted
    // would fail here.
    QVERIFY2(!tab.contains(u'('), qPrintable(tab));

    // The paste enters tokens in the current key mode, so the minor chart needs minor mode before
    // the paste; the other charts pass in the default mode.
    if (chart == Chart::Minor)
        fixture.trigger("miNor1");
    // Empties the score, so the pasted token is its whole text and compares directly with the
    // token.
    fixture.memo()->clearLines();
    fixture.trigger("pasteWestern1");
    QCOMPARE(fixture.memo()->text(), token);
    // An empty log means the paste showed no message.
    QCOMPARE(fixture.prompts->log, QStringList());
}

void TestWesternTab::wholeChartInOnePaste_data()
{
    QTest::addColumn<Chart>("chart");
    QTest::newRow("major") << Chart::Major;
    QTest::newRow("minor") << Chart::Minor;
    QTest::newRow("bend") << Chart::Bend;
    QTest::newRow("over") << Chart::Over;
}

// Every cell of a chart, a line each with a mark of its own length, copied as tab and pasted in
// one paste: each tab and each mark gives back its own token and mark, however many come before.
void TestWesternTab::wholeChartInOnePaste()
{
    QFETCH(Chart, chart);
    FormFixture fixture;
    charts::writeChart(*fixture.grid(), chartTable(chart));
    QStringList lines;
    for (int row = 1; row <= 2; ++row) {
        for (int hole = 1; hole <= 10; ++hole) {
            // Each line's dash count is its index mod 4, so the first line has none and the third
            // has two. The second token is trimmed, so a single space separates the two words.
            if (notation::cellText(chartTable(chart), hole, row) != notation::blankCell)
                lines << score::noteToken(*fixture.grid(), hole, row)
                        + QString(lines.size() % 4, u'-') + u' '
                        + score::noteToken(*fixture.grid(), hole, row).trimmed();
        }
    }
    fixture.memo()->loadText(lines.join(u'\n'));
    fixture.trigger("copyWestern1");
    if (chart == Chart::Minor)
        fixture.trigger("miNor1");
    fixture.memo()->clearLines();
    fixture.trigger("pasteWestern1");
    // linesOf is used because a paste that contains line breaks ends with one, leaving an empty
    // line after the last token.
    QCOMPARE(linesOf(*fixture.memo()), lines);
    QCOMPARE(fixture.prompts->log, QStringList());
}

void TestWesternTab::copyKeepsMarksAndText_data()
{
    QTest::addColumn<QString>("score"); // LF stands for CR LF
    QTest::addColumn<QString>("tab");
    // The leading space and the duration dashes stay where they were. A draw note gets a leading
    // minus, and an overblow on hole 6 becomes "6o".
    QTest::newRow("tokens and duration marks")
        << u" ド(４:ふ) レ(４:す)-- ラ#(６:すO)-"_s << u" 4 -4-- 6o-"_s;
    // A bend is an apostrophe after the hole on either row: "-6'" for the draw bend and "8'" for
    // the blow bend.
    QTest::newRow("bends of both rows") << u" ﾗb(６:すB)---- ミb(８:ふB)"_s << u" -6'---- 8'"_s;
    // The mode line and lines holding no token are copied unchanged; only the token becomes "2".
    QTest::newRow("mode line, explanation and other text kept")
        << u"=== Minor ===\n ﾐb(２:ふ)\nB : Blow & Draw Bend による半音下げ\nメモ 2024-12-16\n"_s
        << u"=== Minor ===\n 2\nB : Blow & Draw Bend による半音下げ\nメモ 2024-12-16\n"_s;
    // A word naming hole 11, outside the ten holes the charts cover, is copied exactly as written.
    QTest::newRow("a word that is no note stays as written")
        << u" ド(11:ふ) ド(４:ふ)"_s << u" ド(11:ふ) 4"_s;
    // Tokens written with full-width parentheses and colon are read too, and the ideographic and
    // em spaces between them survive the copy.
    QTest::newRow("full-width spaces between tokens kept")
        << u"ド（４：ふ）　レ（４：す）--　ミ（５：ふ）\u2003ソ（６：ふ）"_s
        << u"4　-4--　5\u20036"_s;
    QTest::newRow("empty lines kept") << u" ド(４:ふ)\n\n ミ(５:ふ)"_s << u" 4\n\n 5"_s;
    // An empty score copies as empty text.
    QTest::newRow("empty score") << u""_s << u""_s;
    QTest::newRow("rests kept as written")
        << u" 休-- ド(４:ふ)- 休---- レ(４:す)\n休-\n=== Minor ===　休--"_s
        << u" 休-- 4- 休---- -4\n休-\n=== Minor ===　休--"_s;
}

void TestWesternTab::copyKeepsMarksAndText()
{
    QFETCH(QString, score);
    QFETCH(QString, tab);
    FormFixture fixture;
    fixture.memo()->loadText(score);
    // Clears the flag first, so the check below shows that copying alone never marks the score
    // modified.
    fixture.memo()->setModified(false);
    fixture.trigger("copyWestern1");
    QCOMPARE(QGuiApplication::clipboard()->text(), tab);
    // Copying leaves the score itself untouched, apart from its line ends being CR LF.
    QCOMPARE(fixture.memo()->text(), crlf(score));
    QVERIFY(!fixture.memo()->isModified());
}

void TestWesternTab::spellings_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("token");
    // The blow sign "+" is optional; "-4" and "<4>" both mean a draw; "'" and "b" both mean a
    // bend; "o" marks an over note on either row, for example "+1o" and "-7o".
    QTest::newRow("4") << u"4"_s << u" ド(４:ふ)"_s;
    QTest::newRow("+4") << u"+4"_s << u" ド(４:ふ)"_s;
    QTest::newRow("-4") << u"-4"_s << u" レ(４:す)"_s;
    QTest::newRow("<4>") << u"<4>"_s << u" レ(４:す)"_s;
    QTest::newRow("-4'") << u"-4'"_s << u" レb(４:すB)"_s;
    QTest::newRow("-4b") << u"-4b"_s << u" レb(４:すB)"_s;
    QTest::newRow("<4>'") << u"<4>'"_s << u" レb(４:すB)"_s;
    QTest::newRow("8'") << u"8'"_s << u" ミb(８:ふB)"_s;
    QTest::newRow("+10b") << u"+10b"_s << u" ドb(10:ふB)"_s;
    QTest::newRow("6o") << u"6o"_s << u" ラ#(６:すO)"_s;
    QTest::newRow("+1o") << u"+1o"_s << u" レ#(１:すO)"_s;
    QTest::newRow("-7o") << u"-7o"_s << u" ド#(７:ふO)"_s;
    QTest::newRow("-10") << u"-10"_s << u" ラ(10:す)"_s;
    QTest::newRow("1") << u"1"_s << u" ド(１:ふ)"_s;
    QTest::newRow("4-") << u"4-"_s << u" ド(４:ふ)-"_s;
    QTest::newRow("-4--") << u"-4--"_s << u" レ(４:す)--"_s;
    QTest::newRow("<4>----") << u"<4>----"_s << u" レ(４:す)----"_s;
    QTest::newRow("-3'---") << u"-3'---"_s << u" シb(３:すB)---"_s;
    // No upper limit is placed on the length of a duration mark; all 100 dashes carry over.
    QTest::newRow("a hundred dashes")
        << QString(u"-4"_s + QString(100, u'-')) << QString(u" レ(４:す)"_s + QString(100, u'-'));
}

void TestWesternTab::spellings()
{
    QFETCH(QString, tab);
    QFETCH(QString, token);
    FormFixture fixture;
    QGuiApplication::clipboard()->setText(tab);
    fixture.trigger("pasteWestern1");
    QCOMPARE(fixture.memo()->text(), token);
    // A successful paste marks the score modified.
    QVERIFY(fixture.memo()->isModified());
    QCOMPARE(fixture.prompts->log, QStringList());
}

void TestWesternTab::pasteFollowsNoteEntry_data()
{
    QTest::addColumn<QString>("score"); // LF stands for CR LF
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("expected");
    // A line holds five plain notes; the sixth note starts a new line.
    QTest::newRow("sixth note starts a new line")
        << u""_s << u"4 4 4 4 4 4"_s
        << u" ド(４:ふ) ド(４:ふ) ド(４:ふ) ド(４:ふ) ド(４:ふ)\n ド(４:ふ)"_s;
    // Bend tokens are longer than plain ones, yet five of them still fit on one line and the sixth
    // wraps.
    QTest::newRow("fifth technique note joins at 48 bytes")
        << u""_s << u"-4' -4' -4' -4' -4' -4'"_s
        << u" レb(４:すB) レb(４:すB) レb(４:すB) レb(４:すB) レb(４:すB)\n レb(４:すB)"_s;
    // Dashes lengthen the last note even on a full line; only the next note moves to a new line.
    QTest::newRow("dashes join a full line")
        << u""_s << u"4 4 4 4 4--- 5"_s
        << u" ド(４:ふ) ド(４:ふ) ド(４:ふ) ド(４:ふ) ド(４:ふ)---\n ミ(５:ふ)"_s;
    QTest::newRow("each line break starts a line, an empty line stays")
        << u""_s << u"4\n5\n\n6"_s << u" ド(４:ふ)\n ミ(５:ふ)\n\n ソ(６:ふ)\n"_s;
    QTest::newRow("CR LF and lone CR are line breaks too")
        << u""_s << u"4\r\n5\r6"_s << u" ド(４:ふ)\n ミ(５:ふ)\n ソ(６:ふ)\n"_s;
    QTest::newRow("break at the end sends the next note to a new line")
        << u""_s << u"4\n"_s << u" ド(４:ふ)\n\n"_s;
    // The score's last line has already ended, so the tab's leading break adds no empty line
    // before the note.
    QTest::newRow("break after a line already ended adds one line")
        << u"メモ\n"_s << u"\n4"_s << u"メモ\n ド(４:ふ)\n"_s;
    QTest::newRow("break after a full line")
        << u""_s << u"4 4 4 4 4\n5"_s
        << u" ド(４:ふ) ド(４:ふ) ド(４:ふ) ド(４:ふ) ド(４:ふ)\n ミ(５:ふ)\n"_s;
    // The note is appended to the mode line rather than placed on a line of its own.
    QTest::newRow("joins the last line of the score")
        << u"=== Minor ===\n"_s << u"2"_s << u"=== Minor === ミ(２:ふ)\n"_s;
    // Spaces, tabs and ideographic spaces all separate words, and blanks at either end are
    // ignored.
    QTest::newRow("spaces and tabs between words")
        << u"メモ"_s << u"  4\t-4 　5  "_s << u"メモ ド(４:ふ) レ(４:す) ミ(５:ふ)"_s;
    // Each of these Unicode spaces separates words. U+0085 acts as a separator here, not a line
    // break: "7" and "-7" share a line, which the sixth-note rule started.
    QTest::newRow("other spaces between words")
        << u""_s << u"4\u00A0-4\u20035\u202F6\u205F-6\u16807\u0085-7\u3000"_s
        << u" ド(４:ふ) レ(４:す) ミ(５:ふ) ソ(６:ふ) ラ(６:す)\n ド(７:ふ) シ(７:す)"_s;
}

void TestWesternTab::pasteFollowsNoteEntry()
{
    QFETCH(QString, score);
    QFETCH(QString, tab);
    QFETCH(QString, expected);
    FormFixture fixture;
    fixture.memo()->loadText(score);
    QGuiApplication::clipboard()->setText(tab);
    fixture.trigger("pasteWestern1");
    QCOMPARE(fixture.memo()->text(), crlf(expected));
    QCOMPARE(fixture.prompts->log, QStringList());
}

void TestWesternTab::unreadableWordsNamedOnce()
{
    FormFixture fixture;
    QGuiApplication::clipboard()->setText(u"4 11 -4\nx 3' -6o\n<4 -- 5"_s);
    fixture.trigger("pasteWestern1");
    QCOMPARE(fixture.memo()->text(), crlf(u" ド(４:ふ) レ(４:す)\n\n ミ(５:ふ)\n"_s));
    QCOMPARE(fixture.prompts->log,
        QStringList { u"inform "_s + caption()
            + u"|欧米式タブとして読めない語を飛ばしました。\n1 行目: 11\n2 行目: x\n2 行目: 3'\n"
              u"2 行目: -6o\n3 行目: <4\n3 行目: --"_s });
}

// Whatever the clipboard holds, the message names ten words at most, each cut to 20 characters,
// and counts the rest, so that its box fits the screen.
void TestWesternTab::manyUnreadableWordsInAShortMessage_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("score"); // LF stands for CR LF
    QTest::addColumn<QStringList>("named");
    QTest::addColumn<QString>("more");
    // The first ten skipped words in order; the rows below list these ten exact names.
    const QStringList tenth { u"1 行目: a"_s, u"2 行目: b"_s, u"2 行目: c"_s, u"3 行目: d"_s,
        u"3 行目: e"_s, u"3 行目: f"_s, u"3 行目: g"_s, u"3 行目: h"_s, u"3 行目: i"_s,
        u"3 行目: j"_s };
    QTest::newRow("ten words") << u"4 a\nb c\nd e f g h i j\n5"_s
                               << u" ド(４:ふ)\n\n\n ミ(５:ふ)\n"_s << tenth << QString();
    // With an eleventh word, that word is not named and is only counted.
    QTest::newRow("eleven words") << u"4 a\nb c\nd e f g h i j k\n5"_s
                                  << u" ド(４:ふ)\n\n\n ミ(５:ふ)\n"_s << tenth
                                  << u"ほかに 1 語を飛ばしました。"_s;
    QStringList xx { u"1 行目: a"_s, u"2 行目: b"_s, u"2 行目: c"_s };
    for (int i = 0; i < 7; ++i)
        xx << u"3 行目: xx"_s;
    // Names a, b and c, then seven "xx" words; 300,000 minus those 7 leaves 299,993 to count.
    QTest::newRow("300,000 words")
        << u"4 a\nb c\n"_s + u"xx "_s.repeated(300'000) + u"\n5"_s
        << u" ド(４:ふ)\n\n\n ミ(５:ふ)\n"_s << xx << u"ほかに 299993 語を飛ばしました。"_s;
    QTest::newRow("word of a million characters")
        << u"4 "_s + QString(1'000'000, u'x') << u" ド(４:ふ)"_s
        << QStringList { u"1 行目: "_s + QString(20, u'x') + u'…' } << QString();
    // The emoji takes two UTF-16 units, at positions 20 and 21, so cutting at 20 would split the
    // pair; the cut falls before it, after 19 characters.
    QTest::newRow("long word not cut inside a surrogate pair")
        << u"4 "_s + QString(19, u'x') + u"😀yyy"_s << u" ド(４:ふ)"_s
        << QStringList { u"1 行目: "_s + QString(19, u'x') + u'…' } << QString();
}

void TestWesternTab::manyUnreadableWordsInAShortMessage()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, score);
    QFETCH(QStringList, named);
    QFETCH(QString, more);
    FormFixture fixture;
    QGuiApplication::clipboard()->setText(clipboard);
    fixture.trigger("pasteWestern1");
    QCOMPARE(fixture.memo()->text(), crlf(score));
    // The expected message is the heading, the named words and, only when present, the count line,
    // joined by LF.
    QStringList message { u"欧米式タブとして読めない語を飛ばしました。"_s };
    message << named;
    if (!more.isEmpty())
        message << more;
    QCOMPARE(fixture.prompts->log,
        QStringList { u"inform "_s + caption() + u'|' + message.join(u'\n') });
}

// When no word in the clipboard is readable, the paste shows a message that there is no tab
// instead of the skip list, Japanese tokens included.
void TestWesternTab::noTabEntersNothing_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("empty clipboard") << u""_s;
    QTest::newRow("only line breaks") << u"\n\n"_s;
    QTest::newRow("Japanese tab") << u" ド(４:ふ) レ(４:す)"_s;
    QTest::newRow("prose") << u"hello\nworld"_s;
}

void TestWesternTab::noTabEntersNothing()
{
    QFETCH(QString, clipboard);
    FormFixture fixture;
    fixture.memo()->loadText(u"メモ"_s);
    // Clears the flag, so the check after the paste proves the score was not touched.
    fixture.memo()->setModified(false);
    QGuiApplication::clipboard()->setText(clipboard);
    fixture.trigger("pasteWestern1");
    QCOMPARE(fixture.memo()->text(), u"メモ"_s);
    QVERIFY(!fixture.memo()->isModified());
    QCOMPARE(fixture.prompts->log,
        QStringList { u"inform "_s + caption() + u"|クリップボードに欧米式タブがありません。"_s });
}

// A score written by clicks, copied as tab and pasted into an empty score, reads back as the same
// lines: the tokens, their marks and the lines they stand on. Only an empty line at the end may
// differ, where the clicks left the next note to join the last line and the paste starts a line.
void TestWesternTab::copyThenPasteGivesBackTheScore()
{
    FormFixture fixture;
    // The window has to be shown and active before clickCell and click drive it.
    QVERIFY(fixture.showActive());
    for (const auto &[column, row] : { std::pair { 4, 1 }, { 4, 2 }, { 5, 1 }, { 6, 2 } })
        fixture.clickCell(column, row);
    fixture.click("SpeedButton2");
    fixture.click("Button8");
    fixture.clickCell(3, 2);
    fixture.click("SpeedButton3");
    fixture.click("Button5");
    fixture.click("Button7");
    fixture.clickCell(6, 2);
    fixture.clickCell(7, 1);
    fixture.click("SpeedButton1");
    fixture.click("Button7");
    for (int i = 0; i < 4; ++i)
        fixture.clickCell(1 + i, 1);
    const QStringList clicked = linesOf(*fixture.memo());
    // More than two lines proves the clicks spread the notes over several lines, so line placement
    // is compared as well as tokens.
    QVERIFY(clicked.size() > 2);

    fixture.trigger("copyWestern1");
    fixture.memo()->clearLines();
    fixture.trigger("pasteWestern1");
    QCOMPARE(linesOf(*fixture.memo()), clicked);
}

// The rest word directly followed by its dashes is a rest, entered as the rest word is entered
// with its dashes as the duration mark; without dashes, or in another word, it is no tab.
void TestWesternTab::restWords_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("score"); // LF stands for CR LF
    QTest::addColumn<QStringList>("skipped");
    QTest::newRow("a quarter rest") << u"休--"_s << u" 休--"_s << QStringList();
    // The rest with a hundred dashes fills its line, so the quarter rest after it starts a new
    // one.
    QTest::newRow("a rest of a hundred dashes, then a quarter rest on a line of its own")
        << QString(u"休"_s + QString(100, u'-') + u" 休--"_s)
        << QString(u" 休"_s + QString(100, u'-') + u"\n 休--"_s) << QStringList();
    QTest::newRow("rests between notes")
        << u"4 休- -4 休----"_s << u" ド(４:ふ) 休- レ(４:す) 休----"_s << QStringList();
    QTest::newRow("a rest after a full line starts a line")
        << u"4 4 4 4 4 休--"_s << u" ド(４:ふ) ド(４:ふ) ド(４:ふ) ド(４:ふ) ド(４:ふ)\n 休--"_s
        << QStringList();
    QTest::newRow("a rest after a line break starts the line")
        << u"4\n休--"_s << u" ド(４:ふ)\n 休--\n"_s << QStringList();
    // Words that are not tab are named with their line, just as unreadable note words are.
    QTest::newRow("the rest word alone is no tab")
        << u"4 休 5"_s << u" ド(４:ふ) ミ(５:ふ)"_s << QStringList { u"1 行目: 休"_s };
    QTest::newRow("the rest word inside another word is no tab")
        << u"4 休み 休み-- 休4 --休 5"_s << u" ド(４:ふ) ミ(５:ふ)"_s
        << QStringList { u"1 行目: 休み"_s, u"1 行目: 休み--"_s, u"1 行目: 休4"_s,
               u"1 行目: --休"_s };
}

void TestWesternTab::restWords()
{
    QFETCH(QString, tab);
    QFETCH(QString, score);
    QFETCH(QStringList, skipped);
    FormFixture fixture;
    QGuiApplication::clipboard()->setText(tab);
    fixture.trigger("pasteWestern1");
    QCOMPARE(fixture.memo()->text(), crlf(score));
    // The score counts as modified even when some words were skipped.
    QVERIFY(fixture.memo()->isModified());
    const QStringList message { u"欧米式タブとして読めない語を飛ばしました。"_s };
    // Only a paste that skipped words writes to the log.
    QCOMPARE(fixture.prompts->log,
        skipped.isEmpty()
            ? QStringList()
            : QStringList { u"inform "_s + caption() + u'|' + (message + skipped).join(u'\n') });
}

void TestWesternTab::copiedRestPastesBackAsTheSameRest()
{
    FormFixture fixture;
    // Rests before, between and after notes with marks, spread over three lines.
    const QString score = u" ド(４:ふ) 休-- レ(４:す)-\n 休----\n ミ(５:ふ) 休-"_s;
    fixture.memo()->loadText(score);
    fixture.trigger("copyWestern1");
    fixture.memo()->clearLines();
    fixture.trigger("pasteWestern1");
    // Splitting the original on LF gives its lines; linesOf drops the empty line the paste leaves
    // after its last break.
    QCOMPARE(linesOf(*fixture.memo()), score.split(u'\n'));
    QCOMPARE(fixture.prompts->log, QStringList());
}

// QTEST_MAIN builds the QApplication that the clipboard and widgets need, and runs every private
// slot.
QTEST_MAIN(TestWesternTab)
#include "tst_westerntab.moc"
