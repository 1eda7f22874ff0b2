// The one rule from a pitch to a chart cell: the cell every pitch from B3 to C#7 lands on in both
// key modes, the choice between hole 2 draw and hole 3 blow for G4 by the hole before, and pitches
// outside every chart.
#include "notation/cellforpitch.h"
#include "notation/scorereader.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using notation::KeyMode;
using notation::Technique;

// Registers KeyMode and std::optional<int> with QMetaType, so QTest data columns can hold them and
// QFETCH can read them back. Neither addColumn<KeyMode> nor addColumn<std::optional<int>> compiles
// without these.
Q_DECLARE_METATYPE(KeyMode)
Q_DECLARE_METATYPE(std::optional<int>)

class TestCellForPitch : public QObject {
    Q_OBJECT
private slots:
    // QTest runs each _data slot first to build its rows, then runs the paired slot once per row.
    void everyPitch_data();
    void everyPitch();
    void g4ByTheHoleBefore_data();
    void g4ByTheHoleBefore();
    void outsideEveryChart_data();
    void outsideEveryChart();
};

// Each pitch as the first note of a score. The expected token is the cell a player takes, written
// as note entry writes it without its leading space; empty where no cell of the key mode's charts
// gives the pitch.
void TestCellForPitch::everyPitch_data()
{
    // The pitch is a MIDI note number: C4 is 60, G4 is 67. The played column reads plain, bent,
    // over or unplayable, and everyPitch maps only bent and over to a technique, so unplayable
    // just marks rows with an empty token.
    QTest::addColumn<KeyMode>("mode");
    QTest::addColumn<int>("pitch");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("played");
    // The table runs from B3 (59), one below the lowest cell at C4, to C#7 (97), one above C7
    // (96), so both ends of the range are checked in each mode.
    QTest::newRow("major B3") << KeyMode::Major << 59 << u""_s << u"unplayable"_s;
    QTest::newRow("major C4") << KeyMode::Major << 60 << u"ド(１:ふ)"_s << u"plain"_s;
    QTest::newRow("major C#4") << KeyMode::Major << 61 << u"レb(１:すB)"_s << u"bent"_s;
    QTest::newRow("major D4") << KeyMode::Major << 62 << u"レ(１:す)"_s << u"plain"_s;
    QTest::newRow("major Eb4") << KeyMode::Major << 63 << u"レ#(１:すO)"_s << u"over"_s;
    QTest::newRow("major E4") << KeyMode::Major << 64 << u"ミ(２:ふ)"_s << u"plain"_s;
    QTest::newRow("major F4") << KeyMode::Major << 65 << u""_s << u"unplayable"_s;
    QTest::newRow("major F#4") << KeyMode::Major << 66 << u"ソb(２:すB)"_s << u"bent"_s;
    // With no hole before, 67 lands on hole 3 blow. g4ByTheHoleBefore covers the hole 2 draw
    // choice.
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
    // Every minor row is either plain or unplayable. No minor pitch in this table resolves to a
    // Bend or Over cell.
    QTest::newRow("minor B3") << KeyMode::Minor << 59 << u""_s << u"unplayable"_s;
    QTest::newRow("minor C4") << KeyMode::Minor << 60 << u"ド(１:ふ)"_s << u"plain"_s;
    QTest::newRow("minor C#4") << KeyMode::Minor << 61 << u""_s << u"unplayable"_s;
    QTest::newRow("minor D4") << KeyMode::Minor << 62 << u"レ(１:す)"_s << u"plain"_s;
    // Minor flats are written with the half-width ﾐb and ﾗb, while major's bent flats are
    // full-width. The exact token comparison makes that width part of the expectation.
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

void TestCellForPitch::everyPitch()
{
    QFETCH(KeyMode, mode);
    QFETCH(int, pitch);
    QFETCH(QString, token);
    QFETCH(QString, played);
    // std::nullopt for the hole before treats the pitch as the first note of a score, the same
    // case as the first row of g4ByTheHoleBefore.
    const std::optional<notation::Cell> cell = notation::cellForPitch(pitch, mode, std::nullopt);
    // An empty token asserts that no cell exists; for example, major F4 (65) must come back as
    // nullopt.
    QCOMPARE(cell.has_value(), !token.isEmpty());
    if (!cell)
        return;
    // The cell's token carries the leading space that note entry writes, but the data column omits
    // it, so it is added here before comparing.
    QCOMPARE(cell->token, u' ' + token);
    // Any played value other than bent or over maps to Technique::None.
    const Technique technique = played == u"bent" ? Technique::Bend
        : played == u"over"                       ? Technique::Over
                                                  : Technique::None;
    QCOMPARE(cell->technique, technique);

    // The token, read back in the key mode, is the same cell and sounds the pitch asked for.
    const QString text
        = (mode == KeyMode::Minor ? u"=== Minor ===\r\n"_s : QString()) + cell->token;
    // Only minor gets a mode line ahead of the token, so a token with no mode line must parse in
    // the major mode. For example, major Bb4 (70) gives シb(３:すB), which must read back as pitch
    // 70.
    const notation::ScoreReading reading = notation::parseScore(text);
    // The mode line must add no note of its own; the score holds exactly the one token.
    QCOMPARE(reading.notes.size(), 1);
    const notation::NoteEvent &note = reading.notes.constFirst();
    // All four fields must round-trip, so a cell whose token parses to a different hole or breath
    // fails here even when its pitch matches.
    QCOMPARE(note.pitch, pitch);
    QCOMPARE(note.hole, cell->hole);
    QCOMPARE(note.breath, cell->breath);
    QCOMPARE(note.technique, cell->technique);
}

void TestCellForPitch::g4ByTheHoleBefore_data()
{
    QTest::addColumn<KeyMode>("mode");
    // holeBefore is optional: none stands for the first note of a score.
    QTest::addColumn<std::optional<int>>("holeBefore");
    QTest::addColumn<QString>("token");
    const std::optional<int> none;
    QTest::newRow("first note") << KeyMode::Major << none << u" ソ(３:ふ)"_s;
    // In these rows a hole before of 1 or 2 picks hole 2 draw, while 3, 6 and 10 pick hole 3 blow,
    // in both key modes.
    QTest::newRow("after hole 1") << KeyMode::Major << std::optional(1) << u" ソ(２:す)"_s;
    QTest::newRow("after hole 2") << KeyMode::Major << std::optional(2) << u" ソ(２:す)"_s;
    QTest::newRow("after hole 3") << KeyMode::Major << std::optional(3) << u" ソ(３:ふ)"_s;
    QTest::newRow("after hole 10") << KeyMode::Major << std::optional(10) << u" ソ(３:ふ)"_s;
    QTest::newRow("minor, first note") << KeyMode::Minor << none << u" ソ(３:ふ)"_s;
    QTest::newRow("minor, after hole 2") << KeyMode::Minor << std::optional(2) << u" ソ(２:す)"_s;
    QTest::newRow("minor, after hole 6") << KeyMode::Minor << std::optional(6) << u" ソ(３:ふ)"_s;
}

void TestCellForPitch::g4ByTheHoleBefore()
{
    QFETCH(KeyMode, mode);
    QFETCH(std::optional<int>, holeBefore);
    QFETCH(QString, token);
    // 67 is G4. Unlike everyPitch, the expected token here is written with its leading space.
    const std::optional<notation::Cell> cell = notation::cellForPitch(67, mode, holeBefore);
    QVERIFY(cell);
    QCOMPARE(cell->token, token);
}

// Pitches no chart holds, however far outside the harmonica's range, give nothing, and a hole
// before changes nothing about that.
void TestCellForPitch::outsideEveryChart_data()
{
    // The rows sit at MIDI's edges 0 and 127, just past them at -1 and 128, and a million either
    // way.
    QTest::addColumn<int>("pitch");
    QTest::newRow("lowest MIDI note") << 0;
    QTest::newRow("highest MIDI note") << 127;
    QTest::newRow("below MIDI notes") << -1;
    QTest::newRow("above MIDI notes") << 128;
    QTest::newRow("far below") << -1'000'000;
    QTest::newRow("far above") << 1'000'000;
}

void TestCellForPitch::outsideEveryChart()
{
    QFETCH(int, pitch);
    // Each pitch is tried in both modes, once with no hole before and once with hole 4 before, so
    // the hole before cannot turn an out-of-chart pitch into a cell.
    for (const KeyMode mode : { KeyMode::Major, KeyMode::Minor }) {
        QVERIFY(!notation::cellForPitch(pitch, mode, std::nullopt));
        QVERIFY(!notation::cellForPitch(pitch, mode, 4));
    }
}

// Uses the application-less main, since no slot here creates widgets.
QTEST_APPLESS_MAIN(TestCellForPitch)
#include "tst_cellforpitch.moc"
