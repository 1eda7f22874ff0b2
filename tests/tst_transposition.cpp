// Moving notes to another key: the choice between hole 2 draw and hole 3 blow for G4 by the note
// before, the counts, and the best key.
#include "notation/transposition.h"

#include <QTest>
#include <limits>

using namespace Qt::Literals::StringLiterals;
using notation::TranspositionCounts;

Q_DECLARE_METATYPE(TranspositionCounts)

namespace {

// The changes as one line, so a table row spells them out: "0:1-6 ソ(２:す) | 0:8-14 ...".
QString describe(const QList<notation::TokenChange> &changes)
{
    QStringList parts;
    for (const notation::TokenChange &change : changes)
        parts << QString::number(change.span.line) + u':' + QString::number(change.span.first)
                + u'-' + QString::number(change.span.last) + u' ' + change.token;
    return parts.join(u" | ");
}

notation::Passage wholeScore(const QString &text)
{
    return notation::readPassage(text, 0, std::numeric_limits<int>::max());
}

} // namespace

class TestTransposition : public QObject {
    Q_OBJECT
private slots:
    void g4ByTheHoleBefore_data();
    void g4ByTheHoleBefore();
    void counts_data();
    void counts();
    void bestShift_data();
    void bestShift();
};

// Lines firstLine on are moved; a note on a line above them is the note before the first.
void TestTransposition::g4ByTheHoleBefore_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("firstLine");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("changes");
    QTest::newRow("first note of the score") << u" ド(４:ふ)"_s << 0 << -5 << u"0:1-6 ソ(３:ふ)"_s;
    QTest::newRow("after hole 1 above the lines")
        << u" ド(１:ふ)\r\n ド(４:ふ)"_s << 1 << -5 << u"1:1-6 ソ(２:す)"_s;
    QTest::newRow("after hole 2 above the lines")
        << u" ミ(２:ふ)\r\n ド(４:ふ)"_s << 1 << -5 << u"1:1-6 ソ(２:す)"_s;
    QTest::newRow("after hole 3 above the lines")
        << u" シ(３:す)\r\n ド(４:ふ)"_s << 1 << -5 << u"1:1-6 ソ(３:ふ)"_s;
    QTest::newRow("after hole 10 above the lines")
        << u" ド(10:ふ)\r\n ド(４:ふ)"_s << 1 << -5 << u"1:1-6 ソ(３:ふ)"_s;
    QTest::newRow("after the note before, on the hole it moved to")
        << u" ド(４:ふ) ﾌｧ(５:す)"_s << 0 << -10 << u"0:1-6 レ(１:す) | 0:8-14 ソ(２:す)"_s;
    QTest::newRow("after an unplayable note, on the hole it stays on")
        << u" ド(１:ふ) ド(４:ふ)"_s << 0 << -5 << u"0:8-13 ソ(２:す)"_s;
    QTest::newRow("minor, after hole 2")
        << u"=== Minor ===\r\n ﾐb(２:ふ)\r\n ド(４:ふ)"_s << 2 << -5 << u"2:1-6 ソ(２:す)"_s;
    QTest::newRow("minor, first note of the score")
        << u"=== Minor ===\r\n ド(４:ふ)"_s << 0 << -5 << u"1:1-6 ソ(３:ふ)"_s;
}

void TestTransposition::g4ByTheHoleBefore()
{
    QFETCH(QString, text);
    QFETCH(int, firstLine);
    QFETCH(int, shift);
    QFETCH(QString, changes);
    const notation::Passage passage
        = notation::readPassage(text, firstLine, std::numeric_limits<int>::max());
    QCOMPARE(describe(notation::transpose(passage, shift).changes), changes);
}

void TestTransposition::counts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("firstLine");
    QTest::addColumn<int>("lastLine");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("changes");
    QTest::addColumn<TranspositionCounts>("counts");
    QTest::addColumn<QString>("firstUnplayable");
    const QString techniques = u" ド(４:ふ) ﾌｧb(５:すB)-- ソ#(９:ふO)"_s;
    QTest::newRow("shift 0 counts the notes as written and changes nothing")
        << techniques << 0 << 0 << 0 << QString() << TranspositionCounts { 1, 1, 1, 0 }
        << QString();
    QTest::newRow("shift 0 keeps a note the rule would write otherwise")
        << u" ソ(２:す)"_s << 0 << 0 << 0 << QString() << TranspositionCounts { 1, 0, 0, 0 }
        << QString();
    QTest::newRow("each technique counted")
        << techniques << 0 << 0 << 3
        << u"0:1-6 レ#(４:すO) | 0:8-16 ソ(６:ふ) | 0:20-27 ドb(10:ふB)"_s
        << TranspositionCounts { 1, 1, 1, 0 } << QString();
    QTest::newRow("text around the tokens is outside the spans")
        << u"ド(４:ふ)---- メモ ﾚ( 4 : す )"_s << 0 << 0 << 2
        << u"0:0-5 レ(４:す) | 0:14-23 ミ(５:ふ)"_s << TranspositionCounts { 2, 0, 0, 0 }
        << QString();
    QTest::newRow("full-width spaces around the tokens are outside the spans")
        << u"ド（４：ふ）　レ（４：す）--　ミ（５：ふ）"_s << 0 << 0 << 5
        << u"0:0-5 ﾌｧ(５:す) | 0:7-12 ソ(６:ふ) | 0:16-21 ラ(６:す)"_s
        << TranspositionCounts { 3, 0, 0, 0 } << QString();
    QTest::newRow("only the lines asked for")
        << u" ド(４:ふ)\r\n ド(４:ふ) ド(10:ふ)\r\n ド(４:ふ)"_s << 1 << 1 << 12
        << u"1:1-6 ド(７:ふ)"_s << TranspositionCounts { 1, 0, 0, 1 } << u"1:8-14"_s;
    QTest::newRow("first unplayable in the order of the text")
        << u" ソ(３:ふ)\r\n ラ(６:す) ド(１:ふ)"_s << 0 << 1 << 2
        << u"1:1-6 シ(７:す) | 1:8-13 レ(１:す)"_s << TranspositionCounts { 2, 0, 0, 1 }
        << u"0:1-6"_s;
    QTest::newRow("a line without notes") << u"B : Blow & Draw Bend による半音下げ"_s << 0 << 0 << 5
                                          << QString() << TranspositionCounts {} << QString();
}

void TestTransposition::counts()
{
    QFETCH(QString, text);
    QFETCH(int, firstLine);
    QFETCH(int, lastLine);
    QFETCH(int, shift);
    QFETCH(QString, changes);
    QFETCH(TranspositionCounts, counts);
    QFETCH(QString, firstUnplayable);
    const notation::Transposition moved
        = notation::transpose(notation::readPassage(text, firstLine, lastLine), shift);
    QCOMPARE(describe(moved.changes), changes);
    QCOMPARE(moved.counts, counts);
    QCOMPARE(notation::countMoved(notation::readPassage(text, firstLine, lastLine), shift), counts);
    const QString first = moved.firstUnplayable ? QString::number(moved.firstUnplayable->line)
            + u':' + QString::number(moved.firstUnplayable->first) + u'-'
            + QString::number(moved.firstUnplayable->last)
                                                : QString();
    QCOMPARE(first, firstUnplayable);
}

// Each score is made so that one rule of the choice decides it: the shifts that the rules before
// it leave tie, and the one named wins on it alone.
void TestTransposition::bestShift_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("shift");
    // C4 and C7 leave the range at any other shift; the overblow stays.
    QTest::newRow("fewest unplayable over fewest overblows")
        << u" ド(１:ふ) レ#(１:すO) ド(10:ふ)"_s << 0;
    // +4 gives E4 G-flat4 C7, one bend; 0 needs the overdraw.
    QTest::newRow("fewest overblows over fewest bends")
        << u" ド(１:ふ) レ(１:す) ソ#(９:ふO)"_s << 4;
    // +11 gives B4 C5; smaller shifts without an overblow keep a bend.
    QTest::newRow("fewest bends over the smallest shift") << u" ド(１:ふ) レb(１:すB)"_s << 11;
    // G4 at +1; -1 gives F4, which no cell holds.
    QTest::newRow("smallest shift") << u" ソb(２:すB)"_s << 1;
    // D4 at +1 and C4 at -1 are both plain.
    QTest::newRow("the shift up of two alike") << u" レb(１:すB)"_s << 1;
    QTest::newRow("a tune that plays plain stays") << u" ド(４:ふ) レ(４:す) ミ(５:ふ)--"_s << 0;
    QTest::newRow("no notes") << u"=== Minor ===\r\nメモ"_s << 0;
    // In minor the note D-flat4 written on the bend chart moves to C4 or D4 alike.
    QTest::newRow("minor, the shift up of two alike") << u"=== Minor ===\r\n レb(１:すB)"_s << 1;
}

void TestTransposition::bestShift()
{
    QFETCH(QString, text);
    QFETCH(int, shift);
    QCOMPARE(notation::bestShift(wholeScore(text)), shift);
}

QTEST_APPLESS_MAIN(TestTransposition)
#include "tst_transposition.moc"
