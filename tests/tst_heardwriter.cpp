// Heard notes written as a user would enter them: the rhythm with and without the metronome's
// grid, and the cells the notes are written on.
#include "listen/heardwriter.h"
#include "tests/support/writtentext.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using notation::EntryStep;
using notation::KeyMode;

namespace {

// Converts milliseconds to a frame count at listen::inputFrameRate; the qint64 cast truncates
// toward zero, so a time falling between two frames lands on the earlier one.
qint64 frameAtMs(double ms)
{
    return qint64(ms * listen::inputFrameRate / 1000.0);
}

// "60@0-450 62@500-950": the key, and its start and end in milliseconds.
QList<hearing::HeardNote> notesOf(const QString &text)
{
    // Each word is key@start-end. Text between matches is skipped by globalMatch, so an empty
    // string yields no notes, which the "nothing heard" row relies on.
    static const QRegularExpression note(u"(\\d+)@(\\d+)-(\\d+)"_s);
    QList<hearing::HeardNote> notes;
    // Notes come out in the order written, and the writer is fed in that order; the rows list them
    // by rising start time.
    for (auto match = note.globalMatch(text); match.hasNext();) {
        const auto found = match.next();
        notes.append({ found.captured(1).toInt(), frameAtMs(found.captured(2).toDouble()),
            frameAtMs(found.captured(3).toDouble()) });
    }
    return notes;
}

} // namespace

// Feeds timed notes to listen::HeardWriter and compares the written steps, the unplayable count
// and the followed tempo against text a user would type.
class TestHeardWriter : public QObject {
    Q_OBJECT
private slots:
    void writesNotes_data();
    void writesNotes();
    void followsThePlayersTempo_data();
    void followsThePlayersTempo();
    void tokenComesWhenTheNoteEndsAndItsLengthWithTheNext();
    void finishingTwiceWritesTheLastLengthOnce();
};

void TestHeardWriter::writesNotes_data()
{
    QTest::addColumn<int>("tempo");
    QTest::addColumn<int>("semitones");
    QTest::addColumn<KeyMode>("keyMode");
    QTest::addColumn<int>("gridStartMs"); // -1 without the metronome
    QTest::addColumn<QString>("heard");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("unplayable");

    const KeyMode major = KeyMode::Major;
    // At 120 an eighth is 250 ms.
    QTest::newRow("eighths") << 120 << 0 << major << -1 << u"60@0-240 62@250-490 64@500-740"_s
                             << u" ド(１:ふ)- レ(１:す)- ミ(２:ふ)-"_s << 0;
    // A written length runs from one start to the next start, not to the note's own end: 62 starts
    // at 250 and the next note at 750, which is 500 ms, so two eighths, "--".
    QTest::newRow("every length from one to eight eighths")
        << 120 << 0 << major << -1
        << u"60@0-240 62@250-740 64@750-1490 67@1500-2490 72@2500-3740 74@3750-5240 "
           "76@5250-6990 77@7000-8990"_s
        << u" ド(１:ふ)- レ(１:す)-- ミ(２:ふ)--- ソ(２:す)---- ド(４:ふ)----- レ(４:す)------"
           " ミ(５:ふ)------- ﾌｧ(５:す)--------"_s
        << 0;
    // Starts round to the nearest 250 ms step: 620 falls on eighth 2, 1000 on 4 and 1370 on 5. レ
    // therefore gets 4 − 2 = 2 eighths and ミ gets 5 − 4 = 1.
    QTest::newRow("starts off the beat round to the nearest eighth")
        << 120 << 0 << major << -1 << u"60@0-600 62@620-990 64@1000-1360 67@1370-1860"_s
        << u" ド(１:ふ)-- レ(１:す)-- ミ(２:ふ)- ソ(２:す)--"_s << 0;
    // At 60 an eighth is 500 ms; the last note's 1900 ms of sound is 3.8 eighths, written as four.
    QTest::newRow("a slow tempo") << 60 << 0 << major << -1 << u"60@0-990 62@1000-2900"_s
                                  << u" ド(１:ふ)-- レ(１:す)----"_s << 0;
    // At 240 an eighth is 125 ms, so the same dashes cover half the time of the 120 rows.
    QTest::newRow("a fast tempo") << 240 << 0 << major << -1 << u"60@0-120 62@125-370 64@375-490"_s
                                  << u" ド(１:ふ)- レ(１:す)-- ミ(２:ふ)-"_s << 0;
    // ド sounds from 0 to 480, about two eighths. The 270 ms of silence before 750 comes out as a
    // rest of one eighth.
    QTest::newRow("a silence of an eighth is a rest")
        << 120 << 0 << major << -1 << u"60@0-480 62@750-1240"_s << u" ド(１:ふ)-- 休- レ(１:す)--"_s
        << 0;
    QTest::newRow("a long silence is a long rest")
        << 120 << 0 << major << -1 << u"60@0-490 62@1500-1990"_s
        << u" ド(１:ふ)-- 休---- レ(１:す)--"_s << 0;
    // The 80 ms gap is well under an eighth, so ド keeps the whole span up to the next start and no
    // rest is written.
    QTest::newRow("a breath between notes is no rest")
        << 120 << 0 << major << -1 << u"60@0-420 62@500-990"_s << u" ド(１:ふ)-- レ(１:す)--"_s
        << 0;
    // ド sounds only 30 ms but is still written with one eighth; the rest takes the other eighth
    // before レ at 500.
    QTest::newRow("a rest never takes the whole length")
        << 120 << 0 << major << -1 << u"60@0-30 62@500-990"_s << u" ド(１:ふ)- 休- レ(１:す)--"_s
        << 0;
    QTest::newRow("repeated notes are each written")
        << 120 << 0 << major << -1 << u"60@0-450 60@500-950 60@1000-1450"_s
        << u" ド(１:ふ)-- ド(１:ふ)-- ド(１:ふ)--"_s << 0;
    // Without the metronome no rest is written before the first note, however late it starts.
    QTest::newRow("the first note sets the grid")
        << 120 << 0 << major << -1 << u"60@3100-3590 62@3600-4090"_s
        << u" ド(１:ふ)-- レ(１:す)--"_s << 0;
    // All three starts lie within the first eighth, yet each note is still written with one eighth
    // rather than merged or dropped.
    QTest::newRow("notes closer than an eighth keep one each")
        << 120 << 0 << major << -1 << u"60@0-50 62@60-100 64@110-600"_s
        << u" ド(１:ふ)- レ(１:す)- ミ(２:ふ)--"_s << 0;
    // The last note has no next start, so its length comes from its own sound: 1010 ms is about
    // four eighths.
    QTest::newRow("the last note lasts as long as it sounded")
        << 120 << 0 << major << -1 << u"60@0-490 62@500-1510"_s << u" ド(１:ふ)-- レ(１:す)----"_s
        << 0;
    QTest::newRow("a short last note keeps one eighth")
        << 120 << 0 << major << -1 << u"60@0-40"_s << u" ド(１:ふ)-"_s << 0;

    // On the metronome's grid, starting at 1 s.
    QTest::newRow("grid: notes on the beats")
        << 120 << 0 << major << 1000 << u"60@1000-1480 62@1500-1990"_s
        << u" ド(１:ふ)-- レ(１:す)--"_s << 0;
    // The grid starts at 1000 and the first note at 1500, so the 500 ms before it becomes a
    // two-eighth rest.
    QTest::newRow("grid: a silence before the first note is a rest")
        << 120 << 0 << major << 1000 << u"60@1500-1990"_s << u" 休-- ド(１:ふ)--"_s << 0;
    // A note 70 ms before the grid start still takes the grid's first place, with no rest and no
    // extra eighth.
    QTest::newRow("grid: a first note a little early starts the grid")
        << 120 << 0 << major << 1000 << u"60@930-1490 62@1500-1990"_s
        << u" ド(１:ふ)-- レ(１:す)--"_s << 0;
    QTest::newRow("grid: a note long before the grid starts it")
        << 120 << 0 << major << 1000 << u"60@400-1490 62@1500-1990"_s
        << u" ド(１:ふ)-- レ(１:す)--"_s << 0;
    // Every start is measured from the grid: 1370 is 1.48 eighths in, which rounds to 1, and 1740
    // is 2.96 in, which rounds to 3. レ therefore gets two eighths.
    QTest::newRow("grid: drift is not carried from note to note")
        << 120 << 0 << major << 1000 << u"60@1000-1360 62@1370-1730 64@1740-2240"_s
        << u" ド(１:ふ)- レ(１:す)-- ミ(２:ふ)--"_s << 0;
    // The same notes without a grid: 1740 is measured from the previous start at 1370, 370 ms or
    // 1.48 eighths, so レ gets one.
    QTest::newRow("without grid: drift follows the player")
        << 120 << 0 << major << -1 << u"60@1000-1360 62@1370-1730 64@1740-2240"_s
        << u" ド(１:ふ)- レ(１:す)- ミ(２:ふ)--"_s << 0;
    // 1000 and 1060 both round to eighth 0; the second note is pushed to eighth 1, and ミ at 1500
    // lands on eighth 2.
    QTest::newRow("grid: two notes on one place take one eighth each")
        << 120 << 0 << major << 1000 << u"60@1000-1050 62@1060-1240 64@1500-1990"_s
        << u" ド(１:ふ)- レ(１:す)- ミ(２:ふ)--"_s << 0;
    QTest::newRow("grid: a rest between notes")
        << 120 << 0 << major << 1000 << u"60@1000-1400 62@2000-2490"_s
        << u" ド(１:ふ)-- 休-- レ(１:す)--"_s << 0;
    // With a grid, the last note's end also rounds to it: 1900 is 3.6 eighths after 1000, written
    // as four.
    QTest::newRow("grid: the last note ends on the grid")
        << 120 << 0 << major << 1000 << u"60@1000-1900"_s << u" ド(１:ふ)----"_s << 0;

    // The cells, each note a quarter.
    QTest::newRow("draw bends on holes 1 to 4")
        << 120 << 0 << major << -1 << u"61@0-490 66@500-990 70@1000-1490 73@1500-1990"_s
        << u" レb(１:すB)-- ソb(２:すB)-- シb(３:すB)-- レb(４:すB)--"_s << 0;
    QTest::newRow("draw bend on hole 6")
        << 120 << 0 << major << -1 << u"80@0-490"_s << u" ラb(６:すB)--"_s << 0;
    QTest::newRow("blow bends on holes 8 to 10")
        << 120 << 0 << major << -1 << u"87@0-490 90@500-990 95@1000-1490"_s
        << u" ミb(８:ふB)-- ソb(９:ふB)-- ドb(10:ふB)--"_s << 0;
    QTest::newRow("overblow on 6 and overdraw on 7")
        << 120 << 0 << major << -1 << u"82@0-490 85@500-990"_s << u" ラ#(６:すO)-- ド#(７:ふO)--"_s
        << 0;
    QTest::newRow("a first G is blown on 3")
        << 120 << 0 << major << -1 << u"67@0-490"_s << u" ソ(３:ふ)--"_s << 0;
    QTest::newRow("a G after hole 2 is drawn on 2")
        << 120 << 0 << major << -1 << u"64@0-490 67@500-990"_s << u" ミ(２:ふ)-- ソ(２:す)--"_s
        << 0;
    QTest::newRow("minor key mode") << 120 << 0 << KeyMode::Minor << -1 << u"63@0-490 75@500-990"_s
                                    << u" ﾐb(２:ふ)-- ﾐb(５:ふ)--"_s << 0;
    // 61 has no cell on the minor chart: its time is written as a rest and it counts as one
    // unplayable note.
    QTest::newRow("minor key mode has no bends")
        << 120 << 0 << KeyMode::Minor << -1 << u"60@0-490 61@500-990 62@1000-1490"_s
        << u" ド(１:ふ)-- 休-- レ(１:す)--"_s << 1;
    // The semitones column transposes the input: on a harmonica five below C, pitch 55 is written
    // as ド.
    QTest::newRow("a harmonica in G") << 120 << -5 << major << -1 << u"55@0-490 57@500-990"_s
                                      << u" ド(１:ふ)-- レ(１:す)--"_s << 0;
    QTest::newRow("a harmonica in D") << 120 << 2 << major << -1 << u"62@0-490 64@500-990"_s
                                      << u" ド(１:ふ)-- レ(１:す)--"_s << 0;
    QTest::newRow("an unplayable note keeps its time as silence")
        << 120 << 0 << major << -1 << u"60@0-450 65@500-950 62@1000-1450"_s
        << u" ド(１:ふ)-- 休-- レ(１:す)--"_s << 1;
    // Unlike the grid's leading rest, unplayable notes before the first written note leave no
    // rest; both are still counted.
    QTest::newRow("unplayable notes first are left out")
        << 120 << 0 << major << -1 << u"65@0-450 69@500-950 60@1000-1450"_s << u" ド(１:ふ)--"_s
        << 2;
    QTest::newRow("notes outside the harmonica's range")
        << 120 << 0 << major << -1 << u"40@0-450 60@500-950 100@1000-1450"_s << u" ド(１:ふ)--"_s
        << 2;
    QTest::newRow("nothing heard") << 120 << 0 << major << -1 << QString() << QString() << 0;
}

void TestHeardWriter::writesNotes()
{
    QFETCH(int, tempo);
    QFETCH(int, semitones);
    QFETCH(KeyMode, keyMode);
    QFETCH(int, gridStartMs);
    QFETCH(QString, heard);

    // A negative gridStartMs means no metronome; otherwise the grid start is passed in frames, the
    // same unit the notes use.
    listen::HeardWriter writer(tempo, semitones,
        gridStartMs < 0 ? std::nullopt : std::optional<qint64>(frameAtMs(gridStartMs)));
    QList<EntryStep> steps;
    for (const hearing::HeardNote &note : notesOf(heard))
        steps += writer.heard(note, keyMode);
    // finish() writes the length of the last note, which no following note can supply.
    steps += writer.finish();

    QTEST(writtenText(steps), "written");
    QTEST(writer.unplayableCount(), "unplayable");
}

void TestHeardWriter::followsThePlayersTempo_data()
{
    QTest::addColumn<int>("tempo");
    QTest::addColumn<bool>("metronome");
    QTest::addColumn<QString>("heard");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("followed"); // -1 for none

    // Notes of `eighths` played at `playedTempo`, which moves evenly by `drift` over the phrase,
    // each stopped 40 ms early by the tongue; and what they must be written as.
    const auto played = [](const QList<int> &eighths, double playedTempo, double drift) {
        // The tokens cycle with i % 3, matching the pitches 60, 62 and 64 chosen for the heard
        // text.
        static const QStringList tokens { u" ド(１:ふ)"_s, u" レ(１:す)"_s, u" ミ(２:ふ)"_s };
        // The total length in eighths spreads the drift over the phrase; the phrase below sums to
        // 29.
        int total = 0;
        for (const int length : eighths)
            total += length;
        QStringList heard;
        QString written;
        double ms = 0;
        int eighth = 0;
        for (qsizetype i = 0; i < eighths.size(); ++i) {
            double length = 0;
            for (int k = 0; k < eighths[i]; ++k, ++eighth)
                length += 30000 / (playedTempo * (1 + drift * eighth / (total - 1)));
            heard.append(
                u"%1@%2-%3"_s.arg(60 + 2 * (i % 3)).arg(qRound(ms)).arg(qRound(ms + length - 40)));
            written += tokens[i % 3] + QString(eighths[i], u'-');
            ms += length;
        }
        return std::pair { heard.join(u' '), written };
    };
    // Thirteen notes with lengths from one to eight eighths, so the writer must follow the tempo
    // across long and short notes alike.
    const QList<int> phrase { 1, 1, 2, 1, 1, 2, 4, 1, 1, 2, 8, 2, 3 };
    const auto add = [&](const char *name, int tempo, bool metronome, double playedTempo,
                         double drift, int followed) {
        const auto [heard, written] = played(phrase, playedTempo, drift);
        QTest::newRow(name) << tempo << metronome << heard << written << followed;
    };
    add("in time", 100, false, 100, 0, 100);
    add("15 % slower", 100, false, 85, 0, 85);
    add("15 % faster", 100, false, 115, 0, 115);
    add("slower at 60", 60, false, 51, 0, 51);
    add("faster at 180", 180, false, 207, 0, 207);
    // The expected followed tempo is the one reached at the end of the drift, since it is measured
    // over the last notes.
    add("drifting 8 % faster", 100, false, 100, 0.08, 108);
    add("drifting 8 % slower", 100, false, 100, -0.08, 92);

    // One note played long, one short: the tempo stays.
    QTest::newRow("a note held long and one cut short")
        << 120 << false << u"60@0-240 62@250-740 64@800-1240 60@1250-1490 62@1500-1990"_s
        << u" ド(１:ふ)- レ(１:す)-- ミ(２:ふ)-- ド(１:ふ)- レ(１:す)--"_s << 120;
    // Two notes give one start-to-start interval, too little to measure a tempo, so
    // followedTempo() stays empty.
    QTest::newRow("one interval measures no tempo")
        << 120 << false << u"60@0-450 62@500-990"_s << u" ド(１:ふ)-- レ(１:す)--"_s << -1;
    QTest::newRow("the metronome's grid is not followed")
        << 100 << true << u"60@0-280 62@300-580 64@600-1180 60@1200-1480"_s
        << u" ド(１:ふ)- レ(１:す)- ミ(２:ふ)-- ド(１:ふ)-"_s << -1;
}

void TestHeardWriter::followsThePlayersTempo()
{
    QFETCH(int, tempo);
    QFETCH(bool, metronome);
    QFETCH(QString, heard);
    QFETCH(int, followed);

    // With the metronome the grid starts at frame 0, the first note's start.
    listen::HeardWriter writer(tempo, 0, metronome ? std::optional<qint64>(0) : std::nullopt);
    QList<EntryStep> steps;
    for (const hearing::HeardNote &note : notesOf(heard))
        steps += writer.heard(note, KeyMode::Major);
    steps += writer.finish();

    QFETCH(QString, written);
    // QVERIFY2 prints the text actually written, which helps when a generated row fails.
    QVERIFY2(writtenText(steps) == written, qPrintable(writtenText(steps)));
    if (followed < 0) {
        QCOMPARE(writer.followedTempo(), std::nullopt);
    } else {
        QVERIFY(writer.followedTempo());
        // Within a quarter note a minute of the player's, measured over the last notes.
        QVERIFY2(std::abs(*writer.followedTempo() - followed) <= 2,
            qPrintable(QString::number(*writer.followedTempo())));
    }
}

// The token is returned as soon as a note is heard, but its length only once the next note's start
// is known. The second call therefore returns ド's "--", then the one-eighth rest, then レ's token.
void TestHeardWriter::tokenComesWhenTheNoteEndsAndItsLengthWithTheNext()
{
    listen::HeardWriter writer(120, 0);
    const QList<hearing::HeardNote> notes = notesOf(u"60@0-480 62@750-1240"_s);
    QCOMPARE(writer.heard(notes[0], KeyMode::Major),
        QList<EntryStep>({ { EntryStep::Kind::Token, u" ド(１:ふ)"_s } }));
    QCOMPARE(writer.heard(notes[1], KeyMode::Major),
        QList<EntryStep>({ { EntryStep::Kind::DurationMark, u"--"_s },
            { EntryStep::Kind::Rest, u"-"_s }, { EntryStep::Kind::Token, u" レ(１:す)"_s } }));
    QCOMPARE(writer.finish(), QList<EntryStep>({ { EntryStep::Kind::DurationMark, u"--"_s } }));
}

// After the first finish() has written the pending length, a second call must return nothing, so
// no length is written twice.
void TestHeardWriter::finishingTwiceWritesTheLastLengthOnce()
{
    listen::HeardWriter writer(120, 0);
    writer.heard(notesOf(u"60@0-480"_s).constFirst(), KeyMode::Major);
    QCOMPARE(writer.finish().size(), 1);
    QVERIFY(writer.finish().isEmpty());
}

QTEST_GUILESS_MAIN(TestHeardWriter)
#include "tst_heardwriter.moc"
