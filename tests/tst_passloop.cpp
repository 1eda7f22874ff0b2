// The loop that plays a passage again and again: a bar of count-in before each pass, each pass
// handed to the output a pass ahead and timed from the first pass's start, what it tells in the
// order it plays, stopping mid-pass and during a count-in, a tempo changed between passes, and a
// source that ends the loop or gives nothing to play.
#include "sound/passloop.h"
#include "tests/support/recordingsound.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using sound::PassLoop;
using sound::SoundEvent;

namespace {

// Two eighth notes, then an eighth's rest, at `tempo`.
PassLoop::Pass twoNotes(int tempo)
{
    const double eighth = sound::eighthMs(tempo);
    return { { { 0, SoundEvent::Kind::NoteOn, 60, 0 }, { eighth, SoundEvent::Kind::NoteOff, 60, 0 },
                 { eighth, SoundEvent::Kind::NoteOn, 62, 1 },
                 { 2 * eighth, SoundEvent::Kind::NoteOff, 62, 1 },
                 { 2 * eighth, SoundEvent::Kind::RestStart, 0, 0 },
                 { 3 * eighth, SoundEvent::Kind::RestEnd, 0, 0 } },
        tempo };
}

// The entries of a log that sound: note-ons and clicks, with their times.
QStringList sounding(const QStringList &log)
{
    QStringList kept;
    for (const QString &entry : log) {
        if (entry.startsWith(u"on ") || entry.startsWith(u"click") || entry == u"next"
            || entry == u"silence")
            kept << entry;
    }
    return kept;
}

} // namespace

class PassLoopTest : public QObject {
    Q_OBJECT
private slots:
    void countedInIsABarAhead();
    void passes_data();
    void passes();
    void silentPassSoundsOnlyItsClicks();
    void nothingToPlay();
};

void PassLoopTest::countedInIsABarAhead()
{
    // At 150 a quarter lasts 400 ms: clicks at 0, 400, 800 and 1200, the pass from 1600.
    const QList<SoundEvent> counted = PassLoop::countedIn(twoNotes(150));
    QCOMPARE(counted.size(), 10);
    for (int beat = 0; beat < PassLoop::countInBeats; ++beat)
        QCOMPARE(counted[beat], (SoundEvent { beat * 400.0, SoundEvent::Kind::Click, 0, beat }));
    QCOMPARE(counted[4], (SoundEvent { 1600, SoundEvent::Kind::NoteOn, 60, 0 }));
    QCOMPARE(counted.last(), (SoundEvent { 2200, SoundEvent::Kind::RestEnd, 0, 0 }));
}

void PassLoopTest::passes_data()
{
    // The tempo of each pass the source gives; it gives no more after them.
    QTest::addColumn<QList<int>>("tempos");
    // The loop is stopped as soon as it tells this; never when empty.
    QTest::addColumn<QString>("stopOn");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QStringList>("played");

    // At 300 an eighth lasts 100 ms, a bar 800; a pass with its count-in 1100.
    const QStringList firstPass { u"click at 0"_s, u"click at 200"_s, u"click at 400"_s,
        u"click at 600"_s, u"on 60 at 800"_s, u"on 62 at 900"_s };
    const QStringList secondPass { u"next"_s, u"click at 1100"_s, u"click at 1300"_s,
        u"click at 1500"_s, u"click at 1700"_s, u"on 60 at 1900"_s, u"on 62 at 2000"_s };
    const QStringList thirdPass { u"next"_s, u"click at 2200"_s, u"click at 2400"_s,
        u"click at 2600"_s, u"click at 2800"_s, u"on 60 at 3000"_s, u"on 62 at 3100"_s };
    const QStringList toldPass { u"count-in"_s, u"pass"_s, u"note 0"_s, u"note 1"_s, u"rest 0"_s };

    QTest::newRow("one pass") << QList<int> { 300 } << QString()
                              << toldPass + QStringList { u"finished"_s } << firstPass;
    QTest::newRow("three passes") << QList<int> { 300, 300, 300 } << QString()
                                  << toldPass + toldPass + toldPass + QStringList { u"finished"_s }
                                  << firstPass + secondPass + thirdPass;
    // The next pass is already with the output; the stop silences it.
    QTest::newRow("stopped mid-pass")
        << QList<int> { 300, 300, 300 } << u"note 1"_s
        << QStringList { u"count-in"_s, u"pass"_s, u"note 0"_s, u"note 1"_s, u"finished"_s }
        << firstPass + secondPass + QStringList { u"silence"_s };
    // The pass after the one counted in has been queued as its count-in began.
    QTest::newRow("stopped during the second count-in")
        << QList<int> { 300, 300, 300 } << u"count-in"_s
        << QStringList { u"count-in"_s, u"finished"_s }
        << firstPass + secondPass + thirdPass + QStringList { u"silence"_s };
    // The second pass comes at 150: a quarter of 400 ms, counted in from where the first ended.
    QTest::newRow("tempo changed for the second pass")
        << QList<int> { 300, 150 } << QString()
        << toldPass + toldPass + QStringList { u"finished"_s }
        << firstPass
            + QStringList { u"next"_s, u"click at 1100"_s, u"click at 1500"_s, u"click at 1900"_s,
                  u"click at 2300"_s, u"on 60 at 2700"_s, u"on 62 at 2900"_s };
}

void PassLoopTest::passes()
{
    QFETCH(QList<int>, tempos);
    QFETCH(QString, stopOn);
    QFETCH(QStringList, told);
    QFETCH(QStringList, played);

    RecordingSound output;
    PassLoop loop(output);
    QStringList heard;
    QList<int> passNumbers;
    const auto tell = [&](const QString &what) {
        heard << what;
        if (what == stopOn && !(what == u"count-in" && passNumbers.size() < 2))
            loop.stop();
    };
    connect(&loop, &PassLoop::countInStarted, &loop, [&](int pass) {
        passNumbers << pass;
        tell(u"count-in"_s);
    });
    connect(&loop, &PassLoop::passStarted, &loop, [&](int) { tell(u"pass"_s); });
    connect(&loop, &PassLoop::noteStarted, &loop, [&](int note) { tell(u"note %1"_s.arg(note)); });
    connect(&loop, &PassLoop::restStarted, &loop, [&](int rest) { tell(u"rest %1"_s.arg(rest)); });
    connect(&loop, &PassLoop::finished, &loop, [&] { heard << u"finished"_s; });

    loop.start([&](int pass) -> std::optional<PassLoop::Pass> {
        if (pass >= tempos.size())
            return std::nullopt;
        return twoNotes(tempos[pass]);
    });
    QVERIFY(loop.isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!loop.isRunning(), 10000);
    // "stopped during the second count-in" leaves out the first count-in's entry from `told`.
    if (stopOn == u"count-in")
        heard = heard.mid(heard.lastIndexOf(u"count-in"_s));
    QCOMPARE(heard, told);
    QCOMPARE(sounding(output.log), played);
    for (int pass = 0; pass < passNumbers.size(); ++pass)
        QCOMPARE(passNumbers[pass], pass);
    // Nothing comes after the end.
    const QStringList ended = output.log;
    QTest::qWait(300);
    QCOMPARE(output.log, ended);
}

// A pass the player plays: its notes are told at their times, only the clicks and the rest's
// events reach the output, and the next pass is still counted in where this one ends.
void PassLoopTest::silentPassSoundsOnlyItsClicks()
{
    RecordingSound output;
    PassLoop loop(output);
    QStringList told;
    connect(
        &loop, &PassLoop::noteStarted, &loop, [&](int note) { told << u"note %1"_s.arg(note); });
    connect(&loop, &PassLoop::countInStarted, &loop,
        [&](int pass) { told << u"count-in %1"_s.arg(pass); });
    loop.start([](int pass) -> std::optional<PassLoop::Pass> {
        if (pass >= 2)
            return std::nullopt;
        PassLoop::Pass silent = twoNotes(300);
        silent.silent = true;
        return silent;
    });
    QTRY_VERIFY_WITH_TIMEOUT(!loop.isRunning(), 5000);
    QCOMPARE(told,
        QStringList({ u"count-in 0"_s, u"note 0"_s, u"note 1"_s, u"count-in 1"_s, u"note 0"_s,
            u"note 1"_s }));
    QCOMPARE(output.log,
        QStringList({ u"click at 0"_s, u"click at 200"_s, u"click at 400"_s, u"click at 600"_s,
            u"rest at 1000"_s, u"rest end at 1100"_s, u"next"_s, u"click at 1100"_s,
            u"click at 1300"_s, u"click at 1500"_s, u"click at 1700"_s, u"rest at 2100"_s,
            u"rest end at 2200"_s }));
}

void PassLoopTest::nothingToPlay()
{
    RecordingSound output;
    PassLoop loop(output);
    QSignalSpy finished(&loop, &PassLoop::finished);
    loop.start([](int) { return std::optional<PassLoop::Pass>(); });
    QVERIFY(!loop.isRunning());
    loop.start([](int) { return std::optional(PassLoop::Pass { {}, 120 }); });
    QVERIFY(!loop.isRunning());
    QVERIFY(output.log.isEmpty());
    QCOMPARE(finished.count(), 0);
    loop.stop();
    QVERIFY(output.log.isEmpty());
}

QTEST_GUILESS_MAIN(PassLoopTest)
#include "tst_passloop.moc"
