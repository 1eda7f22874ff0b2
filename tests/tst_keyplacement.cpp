// Where an imported tune goes on the harmonica: the ranking of the shifts and key modes with their
// counts, the notes moved an octave or written as rests, the minor chart where it plays with
// fewer bends, and the tokens, which match what the score reader and transposition make of the
// same pitches.
#include "import/keyplacement.h"
#include "notation/notetoken.h"
#include "notation/scorereader.h"
#include "notation/steps.h"
#include "notation/transposition.h"
#include "tests/support/writtentext.h"

#include <QRandomGenerator>
#include <QTest>
#include <limits>

using namespace Qt::Literals::StringLiterals;
using imports::KeyCandidate;
using imports::MelodyStep;
using notation::KeyMode;

Q_DECLARE_METATYPE(KeyMode)

namespace {

// A tune as "72 74/1 r/3 | 76": each word a MIDI pitch or "r" for a rest, a quarter unless
// "/eighths" follows; "|" starts the next bar.
QList<MelodyStep> tuneOf(const QString &text)
{
    QList<MelodyStep> steps;
    int bar = 1;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (word == u"|") {
            ++bar;
            continue;
        }
        const QStringList parts = word.split(u'/');
        const int pitch = parts.at(0) == u"r" ? imports::restPitch : parts.at(0).toInt();
        steps.append(MelodyStep { pitch, parts.size() > 1 ? parts.at(1).toInt() : 2, bar });
    }
    return steps;
}

// A candidate as "-2", "6m" on the minor chart.
QString nameOf(const KeyCandidate &candidate)
{
    return QString::number(candidate.shift) + (candidate.mode == KeyMode::Minor ? u"m"_s : u""_s);
}

QString namesOf(const QList<KeyCandidate> &candidates, qsizetype count)
{
    QStringList names;
    for (const KeyCandidate &candidate : candidates.first(std::min(count, candidates.size())))
        names << nameOf(candidate);
    return names.join(u' ');
}

// The notes and rests a score reads as, as a melody of one bar.
QList<MelodyStep> stepsRead(const QString &score)
{
    const notation::ScoreReading reading = notation::parseScore(score);
    QList<MelodyStep> steps;
    notation::forEachStep(
        reading.notes, reading.rests,
        [&](qsizetype i) {
            steps.append(MelodyStep { reading.notes[i].pitch, reading.notes[i].eighths, 1 });
        },
        [&](qsizetype i) {
            steps.append(MelodyStep { imports::restPitch, reading.rests[i].eighths, 1 });
        });
    return steps;
}

} // namespace

class TestKeyPlacement : public QObject {
    Q_OBJECT
private slots:
    void ranking_data();
    void ranking();
    void order_data();
    void order();
    void minorOffered_data();
    void minorOffered();
    void everyShiftOffered_data();
    void everyShiftOffered();
    void countsAsPlaced_data();
    void countsAsPlaced();
    void placement_data();
    void placement();
    void unplayableMessage_data();
    void unplayableMessage();
    void roundTrip_data();
    void roundTrip();
    void sameAsTransposition_data();
    void sameAsTransposition();
};

void TestKeyPlacement::ranking_data()
{
    QTest::addColumn<QString>("tune");
    QTest::addColumn<int>("shift");
    QTest::addColumn<KeyMode>("mode");
    QTest::addColumn<int>("plain");
    QTest::addColumn<int>("bent");
    QTest::addColumn<int>("over");
    QTest::addColumn<int>("unplayable");
    QTest::addColumn<int>("octaveMoves");
    QTest::addColumn<int>("firstUnplayableBar"); // 0 for none

    // C5 to C6 on holes 4 to 7.
    QTest::newRow("plays as is") << u"72 74 76 77 | 79 81 83 84"_s << 0 << KeyMode::Major << 8 << 0
                                 << 0 << 0 << 0 << 0;
    // D major: F#5 and C#6 are over notes as written; two down it is C major.
    QTest::newRow("needs a shift")
        << u"74 76 78 79 | 81 83 85 86"_s << -2 << KeyMode::Major << 8 << 0 << 0 << 0 << 0 << 0;
    // C4 to E7 spans more than the harmonica's three octaves: E7 comes down to hole 8.
    QTest::newRow("needs an octave move") << u"60 64 67 72 | 76 79 84 88 | 91 96 100"_s << 0
                                          << KeyMode::Major << 11 << 0 << 0 << 0 << 1 << 0;
    // C minor: Eb and Ab need an over note and a bend on the major charts, and no shift plays
    // C4 D4 Eb4 plain there; the minor chart blows and draws them all.
    QTest::newRow("plays best on the minor chart")
        << u"60 62 63 67 | 72 74 75 77 | 79 80 79 75 | 72"_s << 0 << KeyMode::Minor << 13 << 0 << 0
        << 0 << 0 << 0;
    // G#0 and D8 are seven octaves apart: no shift plays both, even an octave moved. Twelve
    // down, D8 comes an octave down to hole 8, the rest plays plain on holes 1 to 4, and G#0 is
    // a rest in bar 3.
    QTest::newRow("unplayable notes") << u"72 74 76 79 | 76 74 72 74 | 20 72 74 76 | 72 110 72"_s
                                      << -12 << KeyMode::Major << 14 << 0 << 0 << 1 << 1 << 3;
    // Two up, one note is moved an octave and the rest are plain; six up, nothing moves but
    // three bends and an over note are needed. A player takes the octave.
    QTest::newRow("an octave move before bends and over notes")
        << u"72 67 65 82 | 70 77 58 60 | 65 81"_s << 2 << KeyMode::Major << 10 << 0 << 0 << 0 << 1
        << 0;
    // Written three octaves low, it plays plain on holes 4 to 7.
    QTest::newRow("three octaves below the harmonica")
        << u"36 38 40 41 | 43 45 47 48"_s << 36 << KeyMode::Major << 8 << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("three octaves above the harmonica")
        << u"108 110 112 113 | 115 117 119 120"_s << -36 << KeyMode::Major << 8 << 0 << 0 << 0 << 0
        << 0;
    // C4 C#4 D4 bends hole 1 as written; eleven up it bends hole 4, which is easier than the
    // hole 1 bend of shift 0 although the shift is larger.
    QTest::newRow("a bend on holes 1 to 3 counts twice")
        << u"60 61 62"_s << 11 << KeyMode::Major << 2 << 1 << 0 << 0 << 0 << 0;
    // A4 has no cell; B4 and G4, two up and two down, are both plain: the shift up wins.
    QTest::newRow("tie between up and down")
        << u"69"_s << 2 << KeyMode::Major << 1 << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("no notes") << u""_s << 0 << KeyMode::Major << 0 << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("rests only") << u"r r/4"_s << 0 << KeyMode::Major << 0 << 0 << 0 << 0 << 0 << 0;
}

void TestKeyPlacement::ranking()
{
    QFETCH(QString, tune);
    QFETCH(int, shift);
    QFETCH(KeyMode, mode);
    QFETCH(int, plain);
    QFETCH(int, bent);
    QFETCH(int, over);
    QFETCH(int, unplayable);
    QFETCH(int, octaveMoves);
    QFETCH(int, firstUnplayableBar);

    const QList<KeyCandidate> candidates = imports::rankKeys(tuneOf(tune));
    QVERIFY(!candidates.isEmpty());
    const KeyCandidate &best = candidates.first();
    QCOMPARE(nameOf(best), nameOf(KeyCandidate { shift, mode, {}, std::nullopt }));
    QCOMPARE(best.counts.plain, plain);
    QCOMPARE(best.counts.bent, bent);
    QCOMPARE(best.counts.over, over);
    QCOMPARE(best.counts.unplayable, unplayable);
    QCOMPARE(best.counts.octaveMoves, octaveMoves);
    QCOMPARE(best.firstUnplayableBar.value_or(0), firstUnplayableBar);
    // The list's counts are those of the tune placed there.
    QCOMPARE(imports::placeMelody(tuneOf(tune), shift, mode).candidate, best);
}

// The candidates at the head of the list, best first.
void TestKeyPlacement::order_data()
{
    QTest::addColumn<QString>("tune");
    QTest::addColumn<QString>("first");
    // A4 alone plays plain at fourteen candidates, taken by the size of the shift, up before
    // down; at 6, -6 and 11 the major charts need an over note or a bend that the minor chart
    // blows or draws.
    QTest::newRow("one note") << u"69"_s << u"2 -2 3 5 -5 6m -6m 7 -7 8 -9 10 11m 12"_s;
    // Shift 0 on the minor chart, then twelve up where it plays one octave higher; then the
    // major charts' best, which needs octave moves or techniques.
    QTest::newRow("minor tune") << u"60 62 63 67 | 72 74 75 77 | 79 80 79 75 | 72"_s << u"0m 12m"_s;
}

void TestKeyPlacement::order()
{
    QFETCH(QString, tune);
    QFETCH(QString, first);
    const QList<KeyCandidate> candidates = imports::rankKeys(tuneOf(tune));
    QCOMPARE(namesOf(candidates, first.count(u' ') + 1), first);
}

// The minor chart at a shift is in the list only where it ranks before the major charts there.
void TestKeyPlacement::minorOffered_data()
{
    QTest::addColumn<QString>("tune");
    QTest::addColumn<int>("shift");
    QTest::addColumn<bool>("offered");
    QTest::newRow("over note played plain") << u"72 75"_s << 0 << true;
    QTest::newRow("bend played plain") << u"72 80"_s << 0 << true;
    // G4 B4 D5 are blown and drawn on both: nothing to gain.
    QTest::newRow("plain on both charts") << u"67 71 74"_s << 0 << false;
    // E5 has no cell on the minor chart, nor an octave of it.
    QTest::newRow("unplayable on the minor chart") << u"72 75 76"_s << 0 << false;
    // Ab4 is moved an octave on both charts, and bent on the major ones.
    QTest::newRow("same octave move, fewer bends") << u"68"_s << 0 << true;
    // The minor chart plays Eb4 plain and B6 an octave down; the major charts need an over note
    // and a bend, which cost more than a move of an octave.
    QTest::newRow("an octave move for an over note and a bend") << u"63 95"_s << 0 << true;
    // Eb4 and Ab4 cost the major charts an over note and a bend at shift 0; E5 and A5 have no
    // cell on the minor chart, and its octave moves and rest cost more.
    QTest::newRow("a rest costs more than an over note") << u"63 76 81"_s << 0 << false;
}

void TestKeyPlacement::minorOffered()
{
    QFETCH(QString, tune);
    QFETCH(int, shift);
    QFETCH(bool, offered);
    const QList<KeyCandidate> candidates = imports::rankKeys(tuneOf(tune));
    const auto minor = std::find_if(
        candidates.cbegin(), candidates.cend(), [shift](const KeyCandidate &candidate) {
            return candidate.shift == shift && candidate.mode == KeyMode::Minor;
        });
    QCOMPARE(minor != candidates.cend(), offered);
}

// Each shift is offered on the major charts once, the file's own key among them, however badly
// it plays: those of the transposition dialog and every one that puts a note of the tune within
// the harmonica's C4 to C7.
void TestKeyPlacement::everyShiftOffered_data()
{
    QTest::addColumn<QString>("tune");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");
    QTest::newRow("notes far apart") << u"33 60 63 80 100 120 | r 72"_s << 60 - 120 << 96 - 33;
    QTest::newRow("within the harmonica") << u"72 74"_s << 60 - 74 << 96 - 72;
    QTest::newRow("far below") << u"20 24"_s << 60 - 24 << 96 - 20;
    QTest::newRow("no notes") << u"r"_s << -notation::maxShift << notation::maxShift;
}

void TestKeyPlacement::everyShiftOffered()
{
    QFETCH(QString, tune);
    QFETCH(int, lowest);
    QFETCH(int, highest);
    const QList<KeyCandidate> candidates = imports::rankKeys(tuneOf(tune));
    QList<int> shifts;
    for (const KeyCandidate &candidate : candidates) {
        if (candidate.mode == KeyMode::Major)
            shifts.append(candidate.shift);
    }
    std::sort(shifts.begin(), shifts.end());
    QList<int> expected;
    for (int shift = std::min(lowest, -notation::maxShift);
         shift <= std::max(highest, notation::maxShift); ++shift)
        expected.append(shift);
    QCOMPARE(shifts, expected);
}

// The ranking counts each pitch once for all shifts; what it shows for a candidate is what
// placing the notes one by one there gives, the hole before and all.
void TestKeyPlacement::countsAsPlaced_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("span");
    QTest::newRow("around the harmonica") << 1u << 48 << 48;
    QTest::newRow("within an octave and a half") << 2u << 60 << 18;
    QTest::newRow("all of MIDI") << 3u << 0 << 128;
}

void TestKeyPlacement::countsAsPlaced()
{
    QFETCH(quint32, seed);
    QFETCH(int, lowest);
    QFETCH(int, span);
    QRandomGenerator random(seed);
    QList<MelodyStep> steps;
    for (int i = 0; i < 300; ++i) {
        const bool rest = random.bounded(8) == 0;
        steps.append({ rest ? imports::restPitch : lowest + int(random.bounded(span)),
            1 + int(random.bounded(4)), 1 + i / 4 });
    }
    for (const KeyCandidate &candidate : imports::rankKeys(steps))
        QCOMPARE(imports::placeMelody(steps, candidate.shift, candidate.mode).candidate, candidate);
}

// The steps of a tune placed at a candidate, as the score writes them.
void TestKeyPlacement::placement_data()
{
    QTest::addColumn<QString>("tune");
    QTest::addColumn<int>("shift");
    QTest::addColumn<KeyMode>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("octaveMoves");

    QTest::newRow("every length written as dashes")
        << u"72/1 74 76/3 79/4 84/8"_s << 0 << KeyMode::Major
        << u" ド(４:ふ)- レ(４:す)-- ミ(５:ふ)--- ソ(６:ふ)---- ド(７:ふ)--------"_s << 0;
    QTest::newRow("rests keep their lengths") << u"72 r/3 74/1 r/1"_s << 0 << KeyMode::Major
                                              << u" ド(４:ふ)-- 休--- レ(４:す)- 休-"_s << 0;
    QTest::newRow("shifted") << u"74 76 78"_s << -2 << KeyMode::Major
                             << u" ド(４:ふ)-- レ(４:す)-- ミ(５:ふ)--"_s << 0;
    QTest::newRow("over and bend")
        << u"75 80"_s << 0 << KeyMode::Major << u" レ#(４:すO)-- ラb(６:すB)--"_s << 0;
    QTest::newRow("below the chart: an octave up")
        << u"55"_s << 0 << KeyMode::Major << u" ソ(３:ふ)--"_s << 1;
    QTest::newRow("F4: an octave up")
        << u"65/4"_s << 0 << KeyMode::Major << u" ﾌｧ(５:す)----"_s << 1;
    QTest::newRow("above the chart: an octave down")
        << u"100/1"_s << 0 << KeyMode::Major << u" ミ(８:ふ)-"_s << 1;
    // G4 is hole 2 draw after hole 1 and hole 3 blow after hole 3, also when it was moved.
    QTest::newRow("G4 after hole 1")
        << u"60 67"_s << 0 << KeyMode::Major << u" ド(１:ふ)-- ソ(２:す)--"_s << 0;
    QTest::newRow("G4 after hole 3")
        << u"71 67"_s << 0 << KeyMode::Major << u" シ(３:す)-- ソ(３:ふ)--"_s << 0;
    QTest::newRow("G3 moved, after hole 1")
        << u"60 55"_s << 0 << KeyMode::Major << u" ド(１:ふ)-- ソ(２:す)--"_s << 1;
    // The hole before an unplayable note and a rest is the one before them.
    QTest::newRow("hole before across a rest and an unplayable note")
        << u"60 33/3 r 67"_s << 0 << KeyMode::Major << u" ド(１:ふ)-- 休--- 休-- ソ(２:す)--"_s
        << 0;
    QTest::newRow("unplayable at the start")
        << u"33 67"_s << 0 << KeyMode::Major << u" 休-- ソ(３:ふ)--"_s << 0;
    QTest::newRow("minor chart") << u"63 68 80"_s << 0 << KeyMode::Minor
                                 << u" ﾐb(２:ふ)-- ﾗb(６:す)-- ﾗb(６:す)--"_s << 1;
    QTest::newRow("E4 on the minor chart: a rest")
        << u"64"_s << 0 << KeyMode::Minor << u" 休--"_s << 0;
}

void TestKeyPlacement::placement()
{
    QFETCH(QString, tune);
    QFETCH(int, shift);
    QFETCH(KeyMode, mode);
    QFETCH(QString, text);
    QFETCH(int, octaveMoves);
    const imports::Placement placement = imports::placeMelody(tuneOf(tune), shift, mode);
    QCOMPARE(writtenText(placement.steps), text);
    QCOMPARE(placement.candidate.counts.octaveMoves, octaveMoves);
    QCOMPARE(placement.modeLine, mode == KeyMode::Minor ? u"=== Minor ==="_s : QString());
    QCOMPARE(placement.candidate.shift, shift);
    QCOMPARE(placement.candidate.mode, mode);
}

void TestKeyPlacement::unplayableMessage_data()
{
    QTest::addColumn<QString>("tune");
    QTest::addColumn<QString>("message");
    QTest::newRow("one") << u"72 74 76 79 | 76 74 72 74 | 20 72 74 76 | 72 110 72"_s
                         << u"出せない音が 1 個あります: 最初は 3 小節目"_s;
    // Ten notes five octaves below the rest: つ counts to nine.
    QTest::newRow("ten") << u"72 72 72 72 72 72 72 72 72 72 72 | 0 0 0 0 0 0 0 0 0 0"_s
                         << u"出せない音が 10 個あります: 最初は 2 小節目"_s;
    QTest::newRow("none") << u"72 74"_s << QString();
}

void TestKeyPlacement::unplayableMessage()
{
    QFETCH(QString, tune);
    QTEST(imports::unplayableMessage(imports::rankKeys(tuneOf(tune)).first()), "message");
}

// A score written with the tokens the pitch-to-cell rule gives, read back into pitches and
// lengths and placed at shift 0, comes out as the same text.
void TestKeyPlacement::roundTrip_data()
{
    QTest::addColumn<KeyMode>("mode");
    QTest::addColumn<QString>("steps");
    QTest::newRow("major") << KeyMode::Major
                           << u" ド(１:ふ)-- ソ(２:す)- シ(３:す)--- ソ(３:ふ)---- 休-- ド(４:ふ)--"
                              u" レb(１:すB)- ソb(２:すB)-- シb(３:すB)-- レ#(１:すO)-- 休-"
                              u" ﾌｧ#(５:すO)-- ラb(６:すB)-- ド#(７:ふO)-- ミb(８:ふB)--"
                              u" ソ#(９:ふO)-- ドb(10:ふB)-- ド(10:ふ)--------"_s;
    QTest::newRow("minor") << KeyMode::Minor
                           << u" ド(１:ふ)-- ﾐb(２:ふ)- ソ(２:す)-- シ(３:す)-- ソ(３:ふ)-- 休---"
                              u" ﾌｧ(５:す)-- ﾗb(６:す)-- ﾐb(８:ふ)-- ﾗb(10:す)-- ド(10:ふ)--"_s;
}

void TestKeyPlacement::roundTrip()
{
    QFETCH(KeyMode, mode);
    QFETCH(QString, steps);
    const QString score
        = mode == KeyMode::Minor ? notation::modeLine(KeyMode::Minor) + u"\r\n"_s + steps : steps;
    const QList<MelodyStep> read = stepsRead(score);
    QVERIFY(!read.isEmpty());
    const imports::Placement placement = imports::placeMelody(read, 0, mode);
    QCOMPARE(writtenText(placement.steps), steps);
    QCOMPARE(placement.candidate.counts.unplayable, 0);
    QCOMPARE(placement.candidate.counts.octaveMoves, 0);
    QCOMPARE(placement.modeLine.isEmpty() ? steps : placement.modeLine + u"\r\n"_s + steps, score);
}

// A tune placed at a shift gives the tokens that transposing it, placed at shift 0, by as much
// gives, wherever every note has a cell there.
void TestKeyPlacement::sameAsTransposition_data()
{
    QTest::addColumn<QString>("tune");
    QTest::addColumn<KeyMode>("mode");
    QTest::addColumn<int>("shift");
    const QString major = u"72 74 76 77 | 79 r 76 72 | 74/1 71/1 67 72/4"_s;
    QTest::newRow("major, -1") << major << KeyMode::Major << -1;
    QTest::newRow("major, +3") << major << KeyMode::Major << 3;
    QTest::newRow("major, +5") << major << KeyMode::Major << 5;
    QTest::newRow("major, +12") << major << KeyMode::Major << 12;
    const QString minor = u"72 74 75 79 | 80 r 79 75 | 74/1 71/1 67 72/4"_s;
    QTest::newRow("minor, +12") << minor << KeyMode::Minor << 12;
}

void TestKeyPlacement::sameAsTransposition()
{
    QFETCH(QString, tune);
    QFETCH(KeyMode, mode);
    QFETCH(int, shift);
    const imports::Placement atZero = imports::placeMelody(tuneOf(tune), 0, mode);
    const QString score = (mode == KeyMode::Minor ? atZero.modeLine + u"\r\n"_s : QString())
        + writtenText(atZero.steps);
    const notation::Transposition moved = notation::transpose(
        notation::readPassage(score, 0, std::numeric_limits<int>::max()), shift);
    const imports::Placement shifted = imports::placeMelody(tuneOf(tune), shift, mode);
    QCOMPARE(moved.counts.unplayable, 0);
    QCOMPARE(shifted.candidate.counts.octaveMoves, 0);

    QStringList transposed;
    for (const notation::TokenChange &change : moved.changes)
        transposed << change.token;
    QStringList placed;
    for (const notation::EntryStep &step : shifted.steps) {
        if (step.kind == notation::EntryStep::Kind::Token)
            placed << step.text.sliced(1);
    }
    QCOMPARE(placed, transposed);
    QCOMPARE(shifted.candidate.counts.plain, moved.counts.plain);
    QCOMPARE(shifted.candidate.counts.bent, moved.counts.bent);
    QCOMPARE(shifted.candidate.counts.over, moved.counts.over);
}

QTEST_GUILESS_MAIN(TestKeyPlacement)
#include "tst_keyplacement.moc"
