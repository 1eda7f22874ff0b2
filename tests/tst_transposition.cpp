// Moving notes to another key: the cell every pitch from B3 to C#7 lands on in both key modes,
// the choice between hole 2 draw and hole 3 blow for G4, the counts, and the best key.
#include "notation/transposition.h"

#include <QTest>
#include <limits>

using namespace Qt::Literals::StringLiterals;
using notation::KeyMode;
using notation::TranspositionCounts;

Q_DECLARE_METATYPE(KeyMode)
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
    void everyPitch_data();
    void everyPitch();
    void g4ByTheHoleBefore_data();
    void g4ByTheHoleBefore();
    void counts_data();
    void counts();
    void bestShift_data();
    void bestShift();
};

// A C moved to each pitch in turn, after a mode line for the minor rows. The
// expected token is the cell a player takes, written as note entry writes it; empty where no
// cell of the key mode's charts gives the pitch.
void TestTransposition::everyPitch_data()
{
    QTest::addColumn<KeyMode>("mode");
    QTest::addColumn<int>("pitch");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("played");
    QTest::newRow("major B3") << KeyMode::Major << 59 << u""_s << u"unplayable"_s;
    QTest::newRow("major C4") << KeyMode::Major << 60 << u"ド(１:ふ)"_s << u"plain"_s;
    QTest::newRow("major C#4") << KeyMode::Major << 61 << u"レb(１:すB)"_s << u"bent"_s;
    QTest::newRow("major D4") << KeyMode::Major << 62 << u"レ(１:す)"_s << u"plain"_s;
    QTest::newRow("major Eb4") << KeyMode::Major << 63 << u"レ#(１:すO)"_s << u"over"_s;
    QTest::newRow("major E4") << KeyMode::Major << 64 << u"ミ(２:ふ)"_s << u"plain"_s;
    QTest::newRow("major F4") << KeyMode::Major << 65 << u""_s << u"unplayable"_s;
    QTest::newRow("major F#4") << KeyMode::Major << 66 << u"ソb(２:すB)"_s << u"bent"_s;
    QTest::newRow("major G4") << KeyMode::Major << 67 << u"ソ(３:ふ)"_s << u"plain"_s;
    QTest::newRow("major Ab4") << KeyMode::Major << 68 << u""_s << u"unplayable"_s;
    QTest::newRow("major A4") << KeyMode::Major << 69 << u""_s << u"unplayable"_s;
    QTest::newRow("major Bb4") << KeyMode::Major << 70 << u"シb(３:すB)"_s << u"bent"_s;
    QTest::newRow("major B4") << KeyMode::Major << 71 << u"シ(３:す)"_s << u"plain"_s;
    QTest::newRow("major C5") << KeyMode::Major << 72 << u"ド(４:ふ)"_s << u"plain"_s;
    QTest::newRow("major C#5") << KeyMode::Major << 73 << u"レb(４:すB)"_s << u"bent"_s;
    QTest::newRow("major D5") << KeyMode::Major << 74 << u"レ(４:す)"_s << u"plain"_s;
    QTest::newRow("major Eb5") << KeyMode::Major << 75 << u"レ#(４:すO)"_s << u"over"_s;
    QTest::newRow("major E5") << KeyMode::Major << 76 << u"ミ(５:ふ)"_s << u"plain"_s;
    QTest::newRow("major F5") << KeyMode::Major << 77 << u"ﾌｧ(５:す)"_s << u"plain"_s;
    QTest::newRow("major F#5") << KeyMode::Major << 78 << u"ﾌｧ#(５:すO)"_s << u"over"_s;
    QTest::newRow("major G5") << KeyMode::Major << 79 << u"ソ(６:ふ)"_s << u"plain"_s;
    QTest::newRow("major Ab5") << KeyMode::Major << 80 << u"ラb(６:すB)"_s << u"bent"_s;
    QTest::newRow("major A5") << KeyMode::Major << 81 << u"ラ(６:す)"_s << u"plain"_s;
    QTest::newRow("major Bb5") << KeyMode::Major << 82 << u"ラ#(６:すO)"_s << u"over"_s;
    QTest::newRow("major B5") << KeyMode::Major << 83 << u"シ(７:す)"_s << u"plain"_s;
    QTest::newRow("major C6") << KeyMode::Major << 84 << u"ド(７:ふ)"_s << u"plain"_s;
    QTest::newRow("major C#6") << KeyMode::Major << 85 << u"ド#(７:ふO)"_s << u"over"_s;
    QTest::newRow("major D6") << KeyMode::Major << 86 << u"レ(８:す)"_s << u"plain"_s;
    QTest::newRow("major Eb6") << KeyMode::Major << 87 << u"ミb(８:ふB)"_s << u"bent"_s;
    QTest::newRow("major E6") << KeyMode::Major << 88 << u"ミ(８:ふ)"_s << u"plain"_s;
    QTest::newRow("major F6") << KeyMode::Major << 89 << u"ﾌｧ(９:す)"_s << u"plain"_s;
    QTest::newRow("major F#6") << KeyMode::Major << 90 << u"ソb(９:ふB)"_s << u"bent"_s;
    QTest::newRow("major G6") << KeyMode::Major << 91 << u"ソ(９:ふ)"_s << u"plain"_s;
    QTest::newRow("major Ab6") << KeyMode::Major << 92 << u"ソ#(９:ふO)"_s << u"over"_s;
    QTest::newRow("major A6") << KeyMode::Major << 93 << u"ラ(10:す)"_s << u"plain"_s;
    QTest::newRow("major Bb6") << KeyMode::Major << 94 << u""_s << u"unplayable"_s;
    QTest::newRow("major B6") << KeyMode::Major << 95 << u"ドb(10:ふB)"_s << u"bent"_s;
    QTest::newRow("major C7") << KeyMode::Major << 96 << u"ド(10:ふ)"_s << u"plain"_s;
    QTest::newRow("major C#7") << KeyMode::Major << 97 << u""_s << u"unplayable"_s;
    QTest::newRow("minor B3") << KeyMode::Minor << 59 << u""_s << u"unplayable"_s;
    QTest::newRow("minor C4") << KeyMode::Minor << 60 << u"ド(１:ふ)"_s << u"plain"_s;
    QTest::newRow("minor C#4") << KeyMode::Minor << 61 << u""_s << u"unplayable"_s;
    QTest::newRow("minor D4") << KeyMode::Minor << 62 << u"レ(１:す)"_s << u"plain"_s;
    QTest::newRow("minor Eb4") << KeyMode::Minor << 63 << u"ﾐb(２:ふ)"_s << u"plain"_s;
    QTest::newRow("minor E4") << KeyMode::Minor << 64 << u""_s << u"unplayable"_s;
    QTest::newRow("minor F4") << KeyMode::Minor << 65 << u""_s << u"unplayable"_s;
    QTest::newRow("minor F#4") << KeyMode::Minor << 66 << u""_s << u"unplayable"_s;
    QTest::newRow("minor G4") << KeyMode::Minor << 67 << u"ソ(３:ふ)"_s << u"plain"_s;
    QTest::newRow("minor Ab4") << KeyMode::Minor << 68 << u""_s << u"unplayable"_s;
    QTest::newRow("minor A4") << KeyMode::Minor << 69 << u""_s << u"unplayable"_s;
    QTest::newRow("minor Bb4") << KeyMode::Minor << 70 << u""_s << u"unplayable"_s;
    QTest::newRow("minor B4") << KeyMode::Minor << 71 << u"シ(３:す)"_s << u"plain"_s;
    QTest::newRow("minor C5") << KeyMode::Minor << 72 << u"ド(４:ふ)"_s << u"plain"_s;
    QTest::newRow("minor C#5") << KeyMode::Minor << 73 << u""_s << u"unplayable"_s;
    QTest::newRow("minor D5") << KeyMode::Minor << 74 << u"レ(４:す)"_s << u"plain"_s;
    QTest::newRow("minor Eb5") << KeyMode::Minor << 75 << u"ﾐb(５:ふ)"_s << u"plain"_s;
    QTest::newRow("minor E5") << KeyMode::Minor << 76 << u""_s << u"unplayable"_s;
    QTest::newRow("minor F5") << KeyMode::Minor << 77 << u"ﾌｧ(５:す)"_s << u"plain"_s;
    QTest::newRow("minor F#5") << KeyMode::Minor << 78 << u""_s << u"unplayable"_s;
    QTest::newRow("minor G5") << KeyMode::Minor << 79 << u"ソ(６:ふ)"_s << u"plain"_s;
    QTest::newRow("minor Ab5") << KeyMode::Minor << 80 << u"ﾗb(６:す)"_s << u"plain"_s;
    QTest::newRow("minor A5") << KeyMode::Minor << 81 << u""_s << u"unplayable"_s;
    QTest::newRow("minor Bb5") << KeyMode::Minor << 82 << u""_s << u"unplayable"_s;
    QTest::newRow("minor B5") << KeyMode::Minor << 83 << u"シ(７:す)"_s << u"plain"_s;
    QTest::newRow("minor C6") << KeyMode::Minor << 84 << u"ド(７:ふ)"_s << u"plain"_s;
    QTest::newRow("minor C#6") << KeyMode::Minor << 85 << u""_s << u"unplayable"_s;
    QTest::newRow("minor D6") << KeyMode::Minor << 86 << u"レ(８:す)"_s << u"plain"_s;
    QTest::newRow("minor Eb6") << KeyMode::Minor << 87 << u"ﾐb(８:ふ)"_s << u"plain"_s;
    QTest::newRow("minor E6") << KeyMode::Minor << 88 << u""_s << u"unplayable"_s;
    QTest::newRow("minor F6") << KeyMode::Minor << 89 << u"ﾌｧ(９:す)"_s << u"plain"_s;
    QTest::newRow("minor F#6") << KeyMode::Minor << 90 << u""_s << u"unplayable"_s;
    QTest::newRow("minor G6") << KeyMode::Minor << 91 << u"ソ(９:ふ)"_s << u"plain"_s;
    QTest::newRow("minor Ab6") << KeyMode::Minor << 92 << u"ﾗb(10:す)"_s << u"plain"_s;
    QTest::newRow("minor A6") << KeyMode::Minor << 93 << u""_s << u"unplayable"_s;
    QTest::newRow("minor Bb6") << KeyMode::Minor << 94 << u""_s << u"unplayable"_s;
    QTest::newRow("minor B6") << KeyMode::Minor << 95 << u""_s << u"unplayable"_s;
    QTest::newRow("minor C7") << KeyMode::Minor << 96 << u"ド(10:ふ)"_s << u"plain"_s;
    QTest::newRow("minor C#7") << KeyMode::Minor << 97 << u""_s << u"unplayable"_s;
}

void TestTransposition::everyPitch()
{
    QFETCH(KeyMode, mode);
    QFETCH(int, pitch);
    QFETCH(QString, token);
    QFETCH(QString, played);
    const bool minor = mode == KeyMode::Minor;
    // A note far enough from the pitch that the shift is never 0, which would keep it as written.
    const int from = pitch < 78 ? 84 : 60;
    const QString text = (minor ? u"=== Minor ===\r\n"_s : QString())
        + (from == 84 ? u" ド(７:ふ)--"_s : u" ド(１:ふ)--"_s);
    const notation::Transposition moved = notation::transpose(wholeScore(text), pitch - from);

    const QString expectedChanges
        = token.isEmpty() ? QString() : QString::number(minor ? 1 : 0) + u":1-6 " + token;
    QCOMPARE(describe(moved.changes), expectedChanges);
    const TranspositionCounts counts = moved.counts;
    QCOMPARE(counts.plain, played == u"plain" ? 1 : 0);
    QCOMPARE(counts.bent, played == u"bent" ? 1 : 0);
    QCOMPARE(counts.over, played == u"over" ? 1 : 0);
    QCOMPARE(counts.unplayable, played == u"unplayable" ? 1 : 0);
    QCOMPARE(moved.firstUnplayable.has_value(), token.isEmpty());
}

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
