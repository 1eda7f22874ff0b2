// The bend meter: what it reads of a pitch (the nearest cell in the harmonica's key, the cents off
// it to 5, a bend's place between its unbent note and the bent note aimed at), the pitch stream
// the hearing gives it, heard offline from a rendered slide into a bend and live through a
// microphone of a sound server of the test's own, and its tool window through the 再生 menu, fed
// by a scripted microphone.
#include "hearing/aubiolibrary.h"
#include "hearing/livelistening.h"
#include "hearing/notehearing.h"
#include "practice/bendmeter.h"
#include "practice/meterreading.h"
#include "session/session.h"
#include "sound/steadyclock.h"
#include "tests/support/formfixture.h"
#include "tests/support/performances.h"
#include "tests/support/soundserver.h"

#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using practice::BendPosition;
using practice::MeterReading;

Q_DECLARE_METATYPE(MeterReading)

namespace {

MeterReading reading(const QString &cell, int cents, std::optional<BendPosition> bend = {})
{
    return { true, cell, cents, bend };
}

QString describe(const MeterReading &reading)
{
    QString text = reading.heard ? reading.cell + u' ' + QString::number(reading.cents) : u"none"_s;
    if (reading.bend)
        text += u" bend %1: %2 of %3, %4 down"_s.arg(reading.bend->hole)
                    .arg(reading.bend->targetSemitones)
                    .arg(reading.bend->deepestSemitones)
                    .arg(reading.bend->centsDown);
    return text;
}

// Hole 3's half step bend, played as a player plays it: from the unbent note, sliding down over
// 400 ms, held 20 cents short, for two seconds.
performances::Performance heldBend()
{
    performances::Performance bend;
    bend.name = u"half step bend"_s;
    bend.score = u" シb(３:すB)----"_s;
    bend.soundfont = performances::soundfonts().constFirst();
    bend.tempo = 60;
    bend.every = performances::Playing { .slideCents = 80, .slideMs = 400, .heldCents = 20 };
    return bend;
}

} // namespace

class BendMeterTest : public QObject {
    Q_OBJECT
private slots:
    void readings_data();
    void readings();
    void followsASlideIntoABend();
    void followsABendPlayedIntoTheMicrophone();
    void oneToolWindow();
    void windowShowsWhatIsHeard();
};

void BendMeterTest::readings_data()
{
    QTest::addColumn<double>("key");
    QTest::addColumn<int>("semitones");
    QTest::addColumn<MeterReading>("expected");

    QTest::newRow("silence") << 0.0 << 0 << MeterReading();
    QTest::newRow("hole 4 blow in tune") << 72.0 << 0 << reading(u"ド(４:ふ)"_s, 0);
    QTest::newRow("12 cents sharp shows 10") << 72.12 << 0 << reading(u"ド(４:ふ)"_s, 10);
    QTest::newRow("13 cents sharp shows 15") << 72.13 << 0 << reading(u"ド(４:ふ)"_s, 15);
    // Hole 4's blow reed does not bend: flat is only flat.
    QTest::newRow("hole 4 blow 30 cents flat") << 71.7 << 0 << reading(u"ド(４:ふ)"_s, -30);
    QTest::newRow("hole 3 draw 20 cents flat, no bend yet")
        << 70.8 << 0 << reading(u"シ(３:す)"_s, -20);
    QTest::newRow("hole 3 draw 30 cents down, sliding into a bend")
        << 70.7 << 0 << reading(u"シ(３:す)"_s, -30, BendPosition { 3, 1, 3, 30 });
    QTest::newRow("half step bend held 10 cents short")
        << 70.1 << 0 << reading(u"シb(３:すB)"_s, 10, BendPosition { 3, 1, 3, 90 });
    QTest::newRow("whole step bend on hole 3")
        << 69.0 << 0 << reading(u"ラ(３:す 全音)"_s, 0, BendPosition { 3, 2, 3, 200 });
    QTest::newRow("step and a half on hole 3, too deep")
        << 67.96 << 0 << reading(u"ソ#(３:す 1音半)"_s, -5, BendPosition { 3, 3, 3, 305 });
    // G4 is hole 3's blow and hole 2's draw: in tune it is the blow cell, flat it is hole 2's bend.
    QTest::newRow("G4 in tune") << 67.0 << 0 << reading(u"ソ(３:ふ)"_s, 0);
    QTest::newRow("G4 flat, hole 2 bending")
        << 66.6 << 0 << reading(u"ソ(２:す)"_s, -40, BendPosition { 2, 1, 2, 40 });
    QTest::newRow("hole 10 blow bend")
        << 95.0 << 0 << reading(u"ドb(10:ふB)"_s, 0, BendPosition { 10, 1, 2, 100 });
    QTest::newRow("an overblow") << 82.0 << 0 << reading(u"ラ#(６:すO)"_s, 0);
    // An A harmonica sounds three semitones below a C one: its hole 4 blow is A4.
    QTest::newRow("A harmonica, hole 4 blow") << 69.0 << -3 << reading(u"ド(４:ふ)"_s, 0);
    QTest::newRow("G harmonica, hole 3 half step bend")
        << 65.0 << -5 << reading(u"シb(３:すB)"_s, 0, BendPosition { 3, 1, 3, 100 });
    QTest::newRow("below the harmonica") << 55.0 << 0 << MeterReading { true, {}, 0, {} };
    QTest::newRow("above the harmonica") << 100.0 << 0 << MeterReading { true, {}, 0, {} };
}

void BendMeterTest::readings()
{
    QFETCH(double, key);
    QFETCH(int, semitones);
    QFETCH(MeterReading, expected);

    QCOMPARE(describe(practice::readMeter(key, semitones)), describe(expected));
    QVERIFY(practice::readMeter(key, semitones) == expected);
}

// The hearing says a pitch on every hop of the held bend; the meter's reading follows the slide
// down and holds where the bend is held.
void BendMeterTest::followsASlideIntoABend()
{
    const hearing::AubioLibrary::Loaded aubio = hearing::AubioLibrary::load();
    QVERIFY2(aubio.library, qPrintable(aubio.reason));
    const std::optional<performances::Rendered> rendered = performances::render(heldBend());
    QVERIFY2(rendered, "the FluidR3_GM soundfont must be installed for this test");
    const performances::PlayedNote played = rendered->notes.constFirst();

    std::vector<double> pitches;
    hearing::NoteHearing hearing(
        *aubio.library, 440, { {}, {}, [&](double pitch) { pitches.push_back(pitch); } });
    const std::vector<float> &samples = rendered->samples;
    for (std::size_t at = 0; at < samples.size(); at += 441)
        hearing.feed(samples.data() + at, int(std::min<std::size_t>(441, samples.size() - at)));
    QCOMPARE(
        qsizetype(pitches.size()), qsizetype(samples.size()) / hearing::NoteHearing::hopFrames);

    const auto hopAt = [](double ms) {
        return std::size_t(
            ms * hearing::NoteHearing::sampleRate / 1000 / hearing::NoteHearing::hopFrames);
    };
    // The meter's bend position over the slide: from near the unbent note to near the bend.
    const auto downAt = [&](double ms) {
        const MeterReading meter = practice::readMeter(pitches[hopAt(ms)], 0);
        return meter.bend ? meter.bend->centsDown : (meter.cents > -25 ? 0 : -1);
    };
    const double onset = played.onsetMs;
    // The detector's window reaches 46 ms back; by then the slide has barely begun.
    QVERIFY2(downAt(onset + 60) <= 25, qPrintable(QString::number(downAt(onset + 60))));
    const int midway = downAt(onset + 200);
    QVERIFY2(midway >= 25 && midway <= 65, qPrintable(QString::number(midway)));
    // Held: every hop from 100 ms after the slide to 200 ms before the note's end reads the bend,
    // 20 cents short of it, to the meter's resolution.
    for (double ms = onset + 500; ms < onset + 1800; ms += 50) {
        const MeterReading meter = practice::readMeter(pitches[hopAt(ms)], 0);
        QCOMPARE(meter.cell, u"シb(３:すB)"_s);
        QVERIFY2(meter.bend && std::abs(meter.bend->centsDown - 80) <= 5,
            qPrintable(describe(meter) + u" at "_s + QString::number(ms - onset)));
    }
    // The silence after the note has no pitch.
    QCOMPARE(pitches.back(), 0.0);
}

// The same bend played into a microphone of a sound server of the test's own, heard by the live
// listening and shown by the meter as the GUI thread gets each pitch: the slide seen on its way
// down, the bend held 20 cents short seen as such.
void BendMeterTest::followsABendPlayedIntoTheMicrophone()
{
    const std::optional<performances::Rendered> rendered = performances::render(heldBend());
    QVERIFY2(rendered, "the FluidR3_GM soundfont must be installed for this test");
    QTemporaryDir dir;
    SoundServer server(dir.filePath(u"server"_s));
    QVERIFY2(server.start(), "pulseaudio must be installed and start for this test");
    QVERIFY(server.addMicrophone());
    QFile raw(dir.filePath(u"bend.raw"_s));
    QVERIFY(raw.open(QIODevice::WriteOnly));
    raw.write(reinterpret_cast<const char *>(rendered->samples.data()),
        qint64(rendered->samples.size() * sizeof(float)));
    raw.close();

    hearing::LiveListening listening;
    session::Session session;
    practice::BendMeter meter(listening, session);
    QList<MeterReading> shown;
    connect(&listening, &hearing::SoundInput::pitchHeard, &meter, [&](double key) {
        if (key > 0)
            shown << meter.reading();
    });
    listening.start(440);
    QTRY_VERIFY_WITH_TIMEOUT(listening.frameAt(sound::steadyNowNs()) > 0, 5000);
    QProcess pacat;
    pacat.start(QStandardPaths::findExecutable(u"pacat"_s),
        { u"-d"_s, u"mic"_s, u"--raw"_s, u"--format=float32le"_s, u"--rate=44100"_s,
            u"--channels=1"_s, raw.fileName() });
    QVERIFY(pacat.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(pacat.state() == QProcess::NotRunning, 10000);
    listening.stop();
    QVERIFY(!shown.isEmpty());

    // A stream, not a value now and then: the note sounds two seconds (how many a second reach
    // the meter is the benchmark's to measure).
    QVERIFY2(shown.size() >= 20, qPrintable(QString::number(shown.size())));
    const auto held = [](const MeterReading &reading) {
        return reading.cell == u"シb(３:すB)" && reading.bend
            && std::abs(reading.bend->centsDown - 80) <= 5;
    };
    const auto firstHeld = std::find_if(shown.begin(), shown.end(), held);
    QVERIFY(firstHeld != shown.end());
    // On the way down: a reading of the bend not yet 60 cents deep came before it was held.
    QVERIFY(std::any_of(shown.begin(), firstHeld,
        [](const MeterReading &reading) { return reading.bend && reading.bend->centsDown < 60; }));
    // Held: nearly every reading from then on, but for the note's last moment.
    const qsizetype after = shown.end() - firstHeld;
    const qsizetype heldReadings = std::count_if(firstHeld, shown.end(), held);
    QVERIFY2(
        heldReadings >= after * 9 / 10, qPrintable(u"%1 of %2"_s.arg(heldReadings).arg(after)));
}

void BendMeterTest::oneToolWindow()
{
    FormFixture window;
    QVERIFY(window.showActive());
    const QSize size = window.form.size();
    window.trigger("bendMeter1");
    window.trigger("bendMeter1");
    const QList<practice::BendMeter *> meters = window.form.findChildren<practice::BendMeter *>();
    QCOMPARE(meters.size(), 1);
    QVERIFY(meters[0]->isVisible());
    QVERIFY(meters[0]->isWindow());
    QCOMPARE(meters[0]->windowModality(), Qt::NonModal);
    QCOMPARE(meters[0]->windowTitle(), u"ベンドメーター"_s);
    QCOMPARE(window.form.size(), size);
    meters[0]->close();
    window.trigger("bendMeter1");
    QCOMPARE(window.form.findChildren<practice::BendMeter *>().size(), 1);
    QVERIFY(meters[0]->isVisible());
}

// The window follows the pitches the microphone hands over, in the harmonica key of the 再生
// menu, and clears once the sound has stopped for a moment.
void BendMeterTest::windowShowsWhatIsHeard()
{
    FormFixture window;
    QVERIFY(window.showActive());
    window.trigger("bendMeter1");
    auto *meter = window.form.findChild<practice::BendMeter *>();
    const auto text = [&](const char *label) {
        return meter->findChild<QLabel *>(QString::fromLatin1(label))->text();
    };
    QCOMPARE(text("meterCell1"), u"―"_s);

    window.input->pitch(70.7);
    QCOMPARE(text("meterCell1"), u"シ(３:す)"_s);
    QCOMPARE(text("meterCents1"), u"−30 セント"_s);
    QCOMPARE(text("meterBend1"), u"ベンド: 目標まであと 70 セント"_s);
    window.input->pitch(69.9);
    QCOMPARE(text("meterCell1"), u"シb(３:すB)"_s);
    QCOMPARE(text("meterCents1"), u"−10 セント"_s);
    QCOMPARE(text("meterBend1"), u"ベンド: 目標より 10 セント深い"_s);
    window.input->pitch(72.0);
    QCOMPARE(text("meterCents1"), u"±0 セント"_s);
    QVERIFY(text("meterBend1").isEmpty());

    // A hop without a pitch keeps the last for a moment; the meter then clears.
    window.input->pitch(0);
    QCOMPARE(text("meterCell1"), u"ド(４:ふ)"_s);
    QTRY_COMPARE(text("meterCell1"), u"―"_s);

    window.trigger("harpKeyA1");
    window.input->pitch(69.0);
    QCOMPARE(text("meterCell1"), u"ド(４:ふ)"_s);
    window.input->pitch(50.0);
    QCOMPARE(text("meterCell1"), u"範囲外"_s);
}

QTEST_MAIN(BendMeterTest)
#include "tst_bendmeter.moc"
