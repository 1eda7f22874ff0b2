// The session's settings: each kept within its range, each change said once, and the edit gate
// said once however often it is passed from inside itself.
#include "session/session.h"

#include <QSignalSpy>
#include <QTest>
#include <limits>

using session::Session;

// Each slot checks one setting of a fresh Session; the `_data` slots give the rows their matching
// slot runs once per row.
class TestSession : public QObject {
    Q_OBJECT
private slots:
    void startsAsTheProgramStarts();
    void tempoKeptInRange_data();
    void tempoKeptInRange();
    void fileTempoRoundedAndKept_data();
    void fileTempoRoundedAndKept();
    void keyKeptToTheKeys_data();
    void keyKeptToTheKeys();
    void concertPitchKeptInRange_data();
    void concertPitchKeptInRange();
    void metronomeSaysEachChange();
    void practiceSpeedKeptInRange_data();
    void practiceSpeedKeptInRange();
    void practiceSwitchesSayEachChange_data();
    void practiceSwitchesSayEachChange();
    void gateSaysOnceWhilePassed();
    void gateSaysAgainForTheNextEdit();
};

// The defaults a new Session reports, which the range tests below lean on: a row whose kept value
// equals one of these expects no change signal.
void TestSession::startsAsTheProgramStarts()
{
    const Session session;
    QCOMPARE(session.tempo(), 100);
    QCOMPARE(session.semitones(), 0);
    QCOMPARE(session.concertPitch(), 440.0);
    QCOMPARE(session.isMetronomeOn(), false);
    QCOMPARE(session.practiceSpeed(), 100);
    QCOMPARE(session.isFasterOn(), false);
    QCOMPARE(session.isCallAndResponseOn(), false);
}

// Rows give the value asked for, the value kept after clamping to 30..300, and how many
// tempoChanged signals follow; 29 still signals once because the kept 30 differs from the default
// 100, while asking 100 signals nothing.
void TestSession::tempoKeptInRange_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("kept");
    QTest::addColumn<int>("signals");
    QTest::newRow("within") << 120 << 120 << 1;
    QTest::newRow("the slowest") << 30 << 30 << 1;
    QTest::newRow("the fastest") << 300 << 300 << 1;
    QTest::newRow("too slow") << 29 << 30 << 1;
    QTest::newRow("too fast") << 301 << 300 << 1;
    QTest::newRow("negative") << -5 << 30 << 1;
    QTest::newRow("as it is") << 100 << 100 << 0;
}

void TestSession::tempoKeptInRange()
{
    QFETCH(int, asked);
    Session session;
    QSignalSpy changed(&session, &Session::tempoChanged);
    session.setTempo(asked);
    QTEST(session.tempo(), "kept");
    // QSignalSpy's size is a qsizetype, so it is cast to match the int column that QTEST compares
    // against.
    QTEST(int(changed.size()), "signals");
    // The signal must carry the kept tempo, not the asked one: asking 301 must report 300.
    if (!changed.isEmpty())
        QCOMPARE(changed.constFirst().constFirst().toInt(), session.tempo());
}

// A tempo read from a file is a double, rounded to the nearest whole number (119.5 becomes 120)
// and then clamped; an infinite or NaN value leaves the default 100.
void TestSession::fileTempoRoundedAndKept_data()
{
    QTest::addColumn<double>("fromFile");
    QTest::addColumn<int>("kept");
    QTest::newRow("whole") << 90.0 << 90;
    QTest::newRow("rounded down") << 119.4 << 119;
    QTest::newRow("rounded up") << 119.5 << 120;
    QTest::newRow("too slow") << 12.0 << 30;
    QTest::newRow("too fast") << 480.0 << 300;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 100;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 100;
}

void TestSession::fileTempoRoundedAndKept()
{
    QFETCH(double, fromFile);
    Session session;
    session.takeTempo(fromFile);
    QTEST(session.tempo(), "kept");
}

// Semitones are kept within -5 (G) to 6 (F#); one step past either end is clamped back to it.
void TestSession::keyKeptToTheKeys_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("kept");
    QTest::newRow("G") << -5 << -5;
    QTest::newRow("F#") << 6 << 6;
    QTest::newRow("below G") << -6 << -5;
    QTest::newRow("above F#") << 7 << 6;
}

void TestSession::keyKeptToTheKeys()
{
    QFETCH(int, asked);
    Session session;
    QSignalSpy changed(&session, &Session::semitonesChanged);
    session.setSemitones(asked);
    QTEST(session.semitones(), "kept");
    // Every row asks for a value other than the default 0, so exactly one signal comes; setting
    // the kept value again must add none.
    QCOMPARE(changed.size(), 1);
    session.setSemitones(session.semitones());
    QCOMPARE(changed.size(), 1);
}

// Concert pitch is clamped to 430..450 Hz, and NaN leaves the default 440.
void TestSession::concertPitchKeptInRange_data()
{
    QTest::addColumn<double>("asked");
    QTest::addColumn<double>("kept");
    QTest::newRow("442") << 442.0 << 442.0;
    QTest::newRow("too low") << 400.0 << 430.0;
    QTest::newRow("too high") << 460.0 << 450.0;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 440.0;
}

void TestSession::concertPitchKeptInRange()
{
    QFETCH(double, asked);
    Session session;
    QSignalSpy changed(&session, &Session::concertPitchChanged);
    session.setConcertPitch(asked);
    QTEST(session.concertPitch(), "kept");
    // A signal is expected only when the kept pitch differs from 440, so the NaN row expects none.
    QCOMPARE(changed.size(), session.concertPitch() == 440.0 ? 0 : 1);
}

void TestSession::metronomeSaysEachChange()
{
    Session session;
    QSignalSpy changed(&session, &Session::metronomeChanged);
    session.setMetronome(true);
    // A repeated true is no change, so the three calls give two signals.
    session.setMetronome(true);
    session.setMetronome(false);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.at(0).constFirst().toBool(), true);
    QCOMPARE(changed.at(1).constFirst().toBool(), false);
}

// Practice speed is clamped to 40..100; asking 101 keeps 100, which is the default, so unlike
// tempo's too-fast row no signal comes.
void TestSession::practiceSpeedKeptInRange_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("kept");
    QTest::addColumn<int>("signals");
    QTest::newRow("within") << 75 << 75 << 1;
    QTest::newRow("the slowest") << 40 << 40 << 1;
    QTest::newRow("too slow") << 39 << 40 << 1;
    QTest::newRow("too fast") << 101 << 100 << 0;
    QTest::newRow("as it is") << 100 << 100 << 0;
}

void TestSession::practiceSpeedKeptInRange()
{
    QFETCH(int, asked);
    Session session;
    QSignalSpy changed(&session, &Session::practiceSpeedChanged);
    session.setPracticeSpeed(asked);
    QTEST(session.practiceSpeed(), "kept");
    QTEST(int(changed.size()), "signals");
    if (!changed.isEmpty())
        QCOMPARE(changed.constFirst().constFirst().toInt(), session.practiceSpeed());
}

// The row names are the two switches' labels; the bool picks which setter and signal the test
// drives.
void TestSession::practiceSwitchesSayEachChange_data()
{
    QTest::addColumn<bool>("faster");
    QTest::newRow("だんだん速く") << true;
    QTest::newRow("まねして吹く") << false;
}

void TestSession::practiceSwitchesSayEachChange()
{
    QFETCH(bool, faster);
    Session session;
    QSignalSpy changed(
        &session, faster ? &Session::fasterChanged : &Session::callAndResponseChanged);
    // Sends the same calls to whichever setter the row chose, so both switches are checked by one
    // sequence.
    const auto set = [&](bool on) {
        if (faster)
            session.setFaster(on);
        else
            session.setCallAndResponse(on);
    };
    set(true);
    set(true);
    QCOMPARE(faster ? session.isFasterOn() : session.isCallAndResponseOn(), true);
    set(false);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.at(0).constFirst().toBool(), true);
    QCOMPARE(changed.at(1).constFirst().toBool(), false);
}

void TestSession::gateSaysOnceWhilePassed()
{
    // What ends at the gate may write into the score itself (listening writes its last note),
    // and a write of its own that passes the gate again must not end anything twice.
    Session session;
    int said = 0;
    // The handler passes the gate again from inside scoreEditing; if that nested pass emitted too,
    // the handler would recurse without end and said would pass 1.
    QObject::connect(&session, &Session::scoreEditing, &session, [&] {
        ++said;
        session.aboutToEditScore();
    });
    session.aboutToEditScore();
    QCOMPARE(said, 1);
}

void TestSession::gateSaysAgainForTheNextEdit()
{
    Session session;
    QSignalSpy editing(&session, &Session::scoreEditing);
    // Two separate passes, neither inside the other, so each must emit: whatever holds back the
    // nested pass ends once the first call returns.
    session.aboutToEditScore();
    session.aboutToEditScore();
    QCOMPARE(editing.size(), 2);
}

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
