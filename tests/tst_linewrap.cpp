// Where a score line breaks on paper, measured in whole characters so that every row can be
// counted by eye: a character up to U+00FF is one wide, any other UTF-16 unit two (a kana, a
// full-width digit or space; a character outside the BMP is four). Every row wraps at a width of 12
// with continuation lines indented by 2.
#include "export/linewrap.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Width in whole characters: each UTF-16 unit up to U+00FF counts 1 and any other 2, so a
// surrogate pair counts 4; "aドb" is 1 + 2 + 1 = 4. The wrap under test learns widths only through
// this function.
qreal unitsOf(QStringView text)
{
    qreal width = 0;
    for (QChar c : text)
        width += c.unicode() <= 0xff ? 1 : 2;
    return width;
}

} // namespace

class TestLineWrap : public QObject {
    Q_OBJECT
private slots:
    void wrapScoreLine_data();
    void wrapScoreLine();
};

// Each row gives the score line, the page width and the rows it must print. Expected rows hold no
// indent: the indent only takes room, so continuation rows have 12 - 2 = 10.
void TestLineWrap::wrapScoreLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<QStringList>("printed");
    QTest::newRow("a line that fits is kept as written")
        << u"  ab  cd "_s << 12.0 << QStringList { u"  ab  cd "_s };
    QTest::newRow("an empty line stays a line") << QString() << 12.0 << QStringList { QString() };
    QTest::newRow("breaks at the last space that fits")
        << u"aaa bbb ccc ddd"_s << 12.0 << QStringList { u"aaa bbb ccc"_s, u"ddd"_s };
    QTest::newRow("continuation lines have the indent less room")
        << u"aaaa bbbb cccc dddd eeee"_s << 12.0
        << QStringList { u"aaaa bbbb"_s, u"cccc dddd"_s, u"eeee"_s };
    QTest::newRow("the spaces at a break are dropped, those between words kept")
        << u"aaaa   bbbb   cccc"_s << 12.0 << QStringList { u"aaaa   bbbb"_s, u"cccc"_s };
    QTest::newRow("leading spaces stay on the first line")
        << u"   aaaa bbbb cccc"_s << 12.0 << QStringList { u"   aaaa bbbb"_s, u"cccc"_s };
    QTest::newRow("a word too long for the rest of a line moves whole")
        << u"aa bbbbbbbbbb"_s << 12.0 << QStringList { u"aa"_s, u"bbbbbbbbbb"_s };
    QTest::newRow("a full-width space separates words")
        << u"aaaa\u3000bbbb\u3000cccc"_s << 12.0 << QStringList { u"aaaa\u3000bbbb"_s, u"cccc"_s };
    QTest::newRow("a note never breaks inside, however narrow the rest")
        << u" ド(4:ふ) ド(5:す) ミ(5:ふ)"_s << 12.0
        << QStringList { u" ド(4:ふ)"_s, u"ド(5:す)"_s, u"ミ(5:ふ)"_s };
    // 6 + 20 = 26 wide: 12 on the first row, its leading space dropped, 10 on the next, and 4 left
    // over.
    QTest::newRow("a hold longer than a line is cut between its dashes")
        << u" x(4:y)"_s + QString(20, u'-') << 12.0
        << QStringList { u"x(4:y)------"_s, QString(10, u'-'), QString(4, u'-') };
    // The 18 dashes split 4 + 10 + 4 after "aa", because the hold starts a continuation row of 10.
    QTest::newRow("a hold after notes starts a line of its own")
        << u"aa x(4:y)"_s + QString(18, u'-') << 12.0
        << QStringList { u"aa"_s, u"x(4:y)----"_s, QString(10, u'-'), QString(4, u'-') };
    QTest::newRow("a long word without dashes is cut anywhere")
        << u"abcdefghijklmnopqrstuvwxyz"_s << 12.0
        << QStringList { u"abcdefghijkl"_s, u"mnopqrstuv"_s, u"wxyz"_s };
    // "abcdefghijk" is 11 wide and the pair 4, so 15 > 12 and the pair moves whole to the next
    // row, 4 + 2 = 6 wide.
    QTest::newRow("a surrogate pair is never split")
        << u"abcdefghijk\U0001D11Elm"_s << 12.0
        << QStringList { u"abcdefghijk"_s, u"\U0001D11Elm"_s };
    QTest::newRow("a line of spaces wider than the page prints empty")
        << QString(30, u' ') << 12.0 << QStringList { QString() };
    // At width 1 nothing fits, yet each row takes one character so the wrap still advances.
    QTest::newRow("a line narrower than a character still takes one")
        << u"ab"_s << 1.0 << QStringList { u"a"_s, u"b"_s };
}

void TestLineWrap::wrapScoreLine()
{
    QFETCH(QString, line);
    QFETCH(qreal, width);
    QFETCH(QStringList, printed);
    // The continuation indent is 2 in every row, and unitsOf is the measure.
    QCOMPARE(exports::wrapScoreLine(line, width, 2, unitsOf), printed);
}

QTEST_GUILESS_MAIN(TestLineWrap)
#include "tst_linewrap.moc"
