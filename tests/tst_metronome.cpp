// The metronome's clicks as timeline events: a count of clicks a quarter apart from a given time,
// and a score's timeline with a click on every beat it lasts into, kept in time order for the
// scheduler.
#include "sound/metronome.h"

#include <QTest>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using sound::SoundEvent;

// Lets QTest data columns hold SoundEvent values, here inside the QList column of the score tests.
Q_DECLARE_METATYPE(sound::SoundEvent)

namespace {

// "click <beat> at <ms>", "on <key> at <ms>", "off <key> at <ms>", "rest at <ms>",
// "rest end at <ms>".
QStringList described(const QList<SoundEvent> &events)
{
    QStringList lines;
    // Events are described in the order given, so comparing these lists checks event order as well
    // as content.
    for (const SoundEvent &event : events) {
        QString what;
        switch (event.kind) {
        case SoundEvent::Kind::Click:
            // For clicks the note field holds the beat number, counted from 0; note events are
            // described by their key instead.
            what = u"click "_s + QString::number(event.note);
            break;
        case SoundEvent::Kind::NoteOn:
            what = u"on "_s + QString::number(event.key);
            break;
        case SoundEvent::Kind::NoteOff:
            what = u"off "_s + QString::number(event.key);
            break;
        case SoundEvent::Kind::RestStart:
            what = u"rest"_s;
            break;
        case SoundEvent::Kind::RestEnd:
            what = u"rest end"_s;
            break;
        }
        lines << what + u" at "_s + QString::number(event.atMs);
    }
    return lines;
}

} // namespace

class MetronomeTest : public QObject {
    Q_OBJECT
private slots:
    void clicks_data();
    void clicks();
    void scoreWithClicks_data();
    void scoreWithClicks();
};

void MetronomeTest::clicks_data()
{
    QTest::addColumn<int>("tempo");
    QTest::addColumn<double>("fromMs");
    QTest::addColumn<int>("beats");
    QTest::addColumn<QStringList>("expected");

    // One quarter lasts 60000 / tempo milliseconds: 500 ms at 120, 1000 ms at 60 and 200 ms at
    // 300, with the first click at fromMs.
    QTest::newRow("count-in bar at 120 from now")
        << 120 << 0.0 << 4
        << QStringList { u"click 0 at 0"_s, u"click 1 at 500"_s, u"click 2 at 1000"_s,
               u"click 3 at 1500"_s };
    QTest::newRow("from a later time at 60")
        << 60 << 250.0 << 2 << QStringList { u"click 0 at 250"_s, u"click 1 at 1250"_s };
    QTest::newRow("fastest tempo")
        << 300 << 0.0 << 3
        << QStringList { u"click 0 at 0"_s, u"click 1 at 200"_s, u"click 2 at 400"_s };
    // A zero or negative count gives no clicks rather than failing.
    QTest::newRow("no beats") << 100 << 0.0 << 0 << QStringList();
    QTest::newRow("a negative count") << 100 << 0.0 << -3 << QStringList();
}

void MetronomeTest::clicks()
{
    QFETCH(int, tempo);
    QFETCH(double, fromMs);
    QFETCH(int, beats);
    QFETCH(QStringList, expected);

    const QList<SoundEvent> clicks = sound::metronomeClicks(tempo, fromMs, beats);
    QCOMPARE(described(clicks), expected);
    // Each click, besides being of kind Click, carries key 0.
    QVERIFY(std::all_of(clicks.begin(), clicks.end(), [](const SoundEvent &click) {
        return click.kind == SoundEvent::Kind::Click && click.key == 0;
    }));
}

void MetronomeTest::scoreWithClicks_data()
{
    QTest::addColumn<QList<SoundEvent>>("score");
    QTest::addColumn<int>("tempo");
    QTest::addColumn<QStringList>("expected");

    using Kind = SoundEvent::Kind;
    // At tempo 100 beats are 600 ms apart; the score ends at 1200 ms, so there are clicks at 0 and
    // 600 but none at its end.
    QTest::newRow("two quarters end on a beat")
        << QList<SoundEvent> { { 0, Kind::NoteOn, 72, 0 }, { 600, Kind::NoteOff, 72, 0 },
               { 600, Kind::NoteOn, 74, 1 }, { 1200, Kind::NoteOff, 74, 1 } }
        << 100
        << QStringList { u"on 72 at 0"_s, u"click 0 at 0"_s, u"off 72 at 600"_s, u"on 74 at 600"_s,
               u"click 1 at 600"_s, u"off 74 at 1200"_s };
    // At tempo 200 beats fall every 300 ms; a rest still gets clicks, so there are four, the last
    // at 900 with the note, and none at the end at 1200.
    QTest::newRow("a rest, then a note on the last beat")
        << QList<SoundEvent> { { 0, Kind::RestStart, 0, 0 }, { 900, Kind::RestEnd, 0, 0 },
               { 900, Kind::NoteOn, 72, 0 }, { 1200, Kind::NoteOff, 72, 0 } }
        << 200
        << QStringList { u"rest at 0"_s, u"click 0 at 0"_s, u"click 1 at 300"_s,
               u"click 2 at 600"_s, u"rest end at 900"_s, u"on 72 at 900"_s, u"click 3 at 900"_s,
               u"off 72 at 1200"_s };
    // A 300 ms score at tempo 100 lasts into only its first beat, so it gets just one click.
    QTest::newRow("shorter than a beat")
        << QList<SoundEvent> { { 0, Kind::NoteOn, 72, 0 }, { 300, Kind::NoteOff, 72, 0 } } << 100
        << QStringList { u"on 72 at 0"_s, u"click 0 at 0"_s, u"off 72 at 300"_s };
    QTest::newRow("empty score") << QList<SoundEvent>() << 100 << QStringList();
}

void MetronomeTest::scoreWithClicks()
{
    QFETCH(QList<SoundEvent>, score);
    QFETCH(int, tempo);
    QFETCH(QStringList, expected);

    const QList<SoundEvent> merged = sound::withMetronomeClicks(score, tempo);
    QCOMPARE(described(merged), expected);
    // Only non-decreasing times are required, so events sharing a time may sit in either order
    // here; the list comparison above fixes their order.
    QVERIFY(std::is_sorted(merged.begin(), merged.end(),
        [](const SoundEvent &a, const SoundEvent &b) { return a.atMs < b.atMs; }));
}

QTEST_GUILESS_MAIN(MetronomeTest)
#include "tst_metronome.moc"
