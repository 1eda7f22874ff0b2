// The sound as rendered offline from the same timeline live playback uses: every chart's notes at
// their equal-tempered pitch, transposed by the harmonica's key; each note starting at its time
// for its length at the slowest and fastest tempos in use; silence after a stop; every key tuned
// to the concert pitch; the metronome's clicks on the beats, short, and cut by a stop.
#include "notation/harmonicakey.h"
#include "notation/scorereader.h"
#include "sound/metronome.h"
#include "sound/offlinerender.h"
#include "sound/soundfont.h"
#include "sound/synth.h"
#include "sound/timeline.h"
#include "tests/support/pitchdetect.h"

#include <QTest>
#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;
using sound::SoundEvent;
using sound::Synth;

namespace {

constexpr int blockFrames = 64;

std::unique_ptr<Synth> loadSynth()
{
    const QStringList soundfonts = sound::systemSoundfonts();
    if (soundfonts.isEmpty() || !soundfonts.first().endsWith(u"/FluidR3_GM.sf2"))
        return nullptr;
    return Synth::load(soundfonts.first()).synth;
}

qsizetype frameAt(double ms)
{
    return qsizetype(std::llround(ms * Synth::sampleRate / 1000));
}

// The first frame where two renders differ, or -1 when they are the same.
qsizetype firstDifference(const std::vector<float> &a, const std::vector<float> &b)
{
    const auto [inA, inB] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return inA == a.end() && inB == b.end() ? -1 : qsizetype(inA - a.begin());
}

int semitonesOf(const QString &keyName)
{
    for (const notation::HarmonicaKey &key : notation::harmonicaKeys) {
        if (QStringView(key.name) == keyName)
            return key.semitones;
    }
    return 0;
}

} // namespace

class SoundRenderTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pitch_data();
    void pitch();
    void onsets_data();
    void onsets();
    void silenceAfterStop_data();
    void silenceAfterStop();
    void restIsSilence();
    void concertPitch_data();
    void concertPitch();
    void clicksOnTheBeats_data();
    void clicksOnTheBeats();

private:
    std::unique_ptr<Synth> m_synth;
};

void SoundRenderTest::initTestCase()
{
    m_synth = loadSynth();
    QVERIFY2(m_synth, "FluidR3_GM.sf2 of fluid-soundfont-gm must be installed for these tests");
}

void SoundRenderTest::pitch_data()
{
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("midiNote");

    QTest::newRow("major hole 1 blow C4") << u" ド(１:ふ)"_s << u"C"_s << 60;
    QTest::newRow("major hole 4 blow C5") << u" ド(４:ふ)"_s << u"C"_s << 72;
    QTest::newRow("major hole 4 draw D5") << u" レ(４:す)"_s << u"C"_s << 74;
    QTest::newRow("major hole 7 draw B5") << u" シ(７:す)"_s << u"C"_s << 83;
    QTest::newRow("major hole 10 blow C7") << u" ド(10:ふ)"_s << u"C"_s << 96;
    QTest::newRow("minor hole 2 blow Eb4") << u"=== Minor ===\r\n ﾐb(２:ふ)"_s << u"C"_s << 63;
    QTest::newRow("bend hole 3 draw Bb4") << u" シb(３:すB)"_s << u"C"_s << 70;
    QTest::newRow("bend hole 2 draw F#4") << u" ﾌｧ#(２:すB)"_s << u"C"_s << 66;
    QTest::newRow("over hole 6 overblow A#5") << u" ラ#(６:すO)"_s << u"C"_s << 82;
    QTest::newRow("key G hole 4 blow G4") << u" ド(４:ふ)"_s << u"G"_s << 67;
    QTest::newRow("key F# hole 4 blow F#5") << u" ド(４:ふ)"_s << u"F#"_s << 78;
    QTest::newRow("key D hole 1 blow D4") << u" ド(１:ふ)"_s << u"D"_s << 62;
}

void SoundRenderTest::pitch()
{
    QFETCH(QString, score);
    QFETCH(QString, key);
    QFETCH(int, midiNote);

    const notation::ScoreReading reading = notation::parseScore(score);
    QCOMPARE(reading.problems.size(), 0);
    QCOMPARE(reading.notes.size(), 1);
    const QList<SoundEvent> events
        = sound::timeline(reading.notes, notation::startTempo, semitonesOf(key));
    const std::vector<float> samples = sound::renderOffline(*m_synth, events, 200);

    // The steady middle of the note, past its attack.
    const qsizetype from = frameAt(150);
    const double hz = pitchdetect::fundamentalHz(
        samples.data() + from, samples.size() - from, Synth::sampleRate);
    QVERIFY2(hz > 0, "no steady pitch");
    const double cents = pitchdetect::centsBetween(hz, pitchdetect::equalTemperedHz(midiNote));
    QVERIFY2(std::abs(cents) <= 10,
        qPrintable(u"%1 Hz is %2 cents from MIDI %3"_s.arg(hz).arg(cents).arg(midiNote)));
}

void SoundRenderTest::onsets_data()
{
    QTest::addColumn<int>("tempo");
    QTest::newRow("tempo 60") << 60;
    QTest::newRow("tempo 240") << 240;
}

// Each event is heard from the block in which it falls: a render with it differs from the render
// without it from that block on, and not before. Notes alternate between two pitches, and a note
// of the same pitch as the one before shows that a repeated note is struck again.
void SoundRenderTest::onsets()
{
    QFETCH(int, tempo);

    // No mark is a quarter; then one to eight dashes.
    const QList<int> eighths { 2, 1, 2, 3, 4, 8, 1, 1 };
    const QStringList tokens { u"ド(４:ふ)"_s, u"レ(４:す)"_s, u"ド(４:ふ)"_s, u"レ(４:す)"_s,
        u"ド(４:ふ)"_s, u"レ(４:す)"_s, u"レ(４:す)"_s, u"ド(４:ふ)"_s };
    const QStringList marks { {}, u"-"_s, u"--"_s, u"---"_s, u"----"_s, u"--------"_s, u"-"_s,
        u"-"_s };
    QString score;
    for (int i = 0; i < tokens.size(); ++i)
        score += u' ' + tokens[i] + marks[i];
    const notation::ScoreReading reading = notation::parseScore(score);
    QCOMPARE(reading.problems.size(), 0);
    const QList<SoundEvent> events = sound::timeline(reading.notes, tempo, 0);

    // Every note once, on and then off, at its ideal times.
    QList<SoundEvent> ideal;
    int startEighth = 0;
    for (int i = 0; i < eighths.size(); ++i) {
        const int key = tokens[i].startsWith(u'ド') ? 72 : 74;
        ideal.append({ startEighth * 30000.0 / tempo, SoundEvent::Kind::NoteOn, key, i });
        startEighth += eighths[i];
        ideal.append({ startEighth * 30000.0 / tempo, SoundEvent::Kind::NoteOff, key, i });
    }
    QCOMPARE(events, ideal);

    const double tailMs = 300;
    std::vector<float> before;
    for (qsizetype k = 0; k <= events.size(); ++k) {
        std::unique_ptr<Synth> synth = loadSynth();
        std::vector<float> rendered
            = sound::renderOffline(*synth, events.first(k), events.last().atMs + tailMs, {});
        rendered.resize(frameAt(events.last().atMs + tailMs));
        if (k > 0) {
            const qsizetype heard = firstDifference(before, rendered);
            const qsizetype expected = frameAt(events[k - 1].atMs);
            QVERIFY2(heard >= expected && heard < expected + blockFrames,
                qPrintable(u"event %1 heard at frame %2, due at %3"_s.arg(k - 1).arg(heard).arg(
                    expected)));
        }
        before = std::move(rendered);
    }
}

void SoundRenderTest::silenceAfterStop_data()
{
    QTest::addColumn<bool>("metronome");
    QTest::addColumn<double>("stopMs");

    QTest::newRow("notes") << false << 700.0;
    // A click starts on the beat at 600 ms and would last 15 ms.
    QTest::newRow("notes with clicks, stopped in a click") << true << 605.0;
}

void SoundRenderTest::silenceAfterStop()
{
    QFETCH(bool, metronome);
    QFETCH(double, stopMs);

    const notation::ScoreReading reading = notation::parseScore(u" ド(４:ふ)---- レ(４:す)----"_s);
    QList<SoundEvent> events = sound::timeline(reading.notes, notation::startTempo, 0);
    if (metronome)
        events = sound::withMetronomeClicks(events, notation::startTempo);
    const std::vector<float> samples = sound::renderOffline(*m_synth, events, 500, stopMs);

    QCOMPARE(qsizetype(samples.size()), frameAt(stopMs + 500));
    const auto loudest = [&](qsizetype from, qsizetype to) {
        float peak = 0;
        for (qsizetype i = from; i < to; ++i)
            peak = std::max(peak, std::abs(samples[i]));
        return peak;
    };
    QVERIFY(loudest(frameAt(stopMs) - blockFrames * 4, frameAt(stopMs)) > 0.01f);
    QCOMPARE(loudest(frameAt(stopMs) + blockFrames, qsizetype(samples.size())), 0.0f);
}

// A rest between two notes is heard as silence once the note before it has faded, the note after
// it starts at its end, and a rest at the end makes the render last to its end.
void SoundRenderTest::restIsSilence()
{
    // An eighth is 125 ms at tempo 240.
    const notation::ScoreReading reading
        = notation::parseScore(u" ド(４:ふ)- 休---- レ(４:す)- 休--"_s);
    QCOMPARE(reading.rests.size(), 2);
    const QList<SoundEvent> events = sound::timeline(reading.notes, 240, 0, reading.rests);
    QCOMPARE(events,
        (QList<SoundEvent> { { 0, SoundEvent::Kind::NoteOn, 72, 0 },
            { 125, SoundEvent::Kind::NoteOff, 72, 0 }, { 125, SoundEvent::Kind::RestStart, 0, 0 },
            { 625, SoundEvent::Kind::RestEnd, 0, 0 }, { 625, SoundEvent::Kind::NoteOn, 74, 1 },
            { 750, SoundEvent::Kind::NoteOff, 74, 1 }, { 750, SoundEvent::Kind::RestStart, 0, 1 },
            { 1000, SoundEvent::Kind::RestEnd, 0, 1 } }));

    const std::vector<float> samples = sound::renderOffline(*m_synth, events, 0);
    QCOMPARE(qsizetype(samples.size()), frameAt(1000));
    const auto loudest = [&](double fromMs, double toMs) {
        float peak = 0;
        for (qsizetype i = frameAt(fromMs); i < frameAt(toMs); ++i)
            peak = std::max(peak, std::abs(samples[i]));
        return peak;
    };
    QVERIFY(loudest(0, 125) > 0.01f);
    // The note's release is over well within 300 ms.
    QVERIFY(loudest(125 + 300, 625) < 1e-4f);
    QVERIFY(loudest(625, 625 + 125) > 0.01f);
    const qsizetype firstSound = std::find_if(samples.begin() + frameAt(125 + 300), samples.end(),
                                     [](float sample) { return std::abs(sample) > 1e-4f; })
        - samples.begin();
    QVERIFY2(firstSound >= frameAt(625) && firstSound < frameAt(625) + blockFrames,
        qPrintable(QString::number(firstSound)));
}

void SoundRenderTest::concertPitch_data()
{
    QTest::addColumn<double>("earlierHz");
    QTest::addColumn<double>("concertHz");
    QTest::addColumn<QString>("score");
    QTest::addColumn<int>("midiNote");

    // 442 Hz is 7.9 cents above 440, 443 Hz 11.8, 430 Hz 39.8 below.
    QTest::newRow("442 hole 6 draw A5") << 0.0 << 442.0 << u" ラ(６:す)"_s << 81;
    QTest::newRow("442 hole 1 blow C4") << 0.0 << 442.0 << u" ド(１:ふ)"_s << 60;
    QTest::newRow("443 hole 4 blow C5") << 0.0 << 443.0 << u" ド(４:ふ)"_s << 72;
    QTest::newRow("430 lowest hole 3 draw bend Bb4") << 0.0 << 430.0 << u" シb(３:すB)"_s << 70;
    QTest::newRow("450 highest hole 10 blow C7") << 0.0 << 450.0 << u" ド(10:ふ)"_s << 96;
    QTest::newRow("440 again after 442") << 442.0 << 440.0 << u" ラ(６:す)"_s << 81;
    QTest::newRow("445 after 430") << 430.0 << 445.0 << u" ド(４:ふ)"_s << 72;
}

// Every key sounds at its equal-tempered pitch from the concert pitch, and a later concert pitch
// replaces an earlier one. The measure is tighter than the cents between 440 and 442 Hz.
void SoundRenderTest::concertPitch()
{
    QFETCH(double, earlierHz);
    QFETCH(double, concertHz);
    QFETCH(QString, score);
    QFETCH(int, midiNote);

    std::unique_ptr<Synth> synth = loadSynth();
    const notation::ScoreReading reading = notation::parseScore(score);
    QCOMPARE(reading.notes.size(), 1);
    const QList<SoundEvent> events = sound::timeline(reading.notes, notation::startTempo, 0);
    if (earlierHz > 0) {
        synth->setConcertPitch(earlierHz);
        sound::renderOffline(*synth, events, 200);
    }
    synth->setConcertPitch(concertHz);
    const std::vector<float> samples = sound::renderOffline(*synth, events, 200);

    const qsizetype from = frameAt(150);
    const double hz = pitchdetect::fundamentalHz(
        samples.data() + from, samples.size() - from, Synth::sampleRate);
    QVERIFY2(hz > 0, "no steady pitch");
    const double expected = pitchdetect::equalTemperedHz(midiNote) * concertHz / 440;
    const double cents = pitchdetect::centsBetween(hz, expected);
    QVERIFY2(std::abs(cents) <= 3,
        qPrintable(u"%1 Hz is %2 cents from %3 Hz"_s.arg(hz).arg(cents).arg(expected)));
}

void SoundRenderTest::clicksOnTheBeats_data()
{
    QTest::addColumn<int>("tempo");
    QTest::addColumn<QString>("score");
    QTest::addColumn<int>("beats");

    // A quarter is 1000 ms at 60, 600 ms at 100, 375 ms at 160; a score that ends on a beat has
    // no click there, one that ends within a beat has it.
    QTest::newRow("tempo 60, ends on the beat") << 60 << u" ド(４:ふ) レ(４:す)---- 休--"_s << 4;
    QTest::newRow("tempo 100, ends within a beat")
        << 100 << u" ド(４:ふ)--- ミ(５:ふ)- ソ(６:ふ)---"_s << 4;
    QTest::newRow("tempo 160, rests and eighths")
        << 160 << u" ド(４:ふ)- 休- レ(４:す)- ド(４:ふ)- 休---- ラ(６:す)--"_s << 5;
    QTest::newRow("tempo 70, beats that are no whole milliseconds")
        << 70 << u" ド(４:ふ)-------- ソ(６:ふ)--------"_s << 8;
}

// The clicks are what a render with the metronome adds to the same render without it: each
// starts in the block of its beat, sounds for no more than 15 ms, and is loud enough to hear
// over the notes.
void SoundRenderTest::clicksOnTheBeats()
{
    QFETCH(int, tempo);
    QFETCH(QString, score);
    QFETCH(int, beats);

    const notation::ScoreReading reading = notation::parseScore(score);
    QCOMPARE(reading.problems.size(), 0);
    const QList<SoundEvent> events = sound::timeline(reading.notes, tempo, 0, reading.rests);
    const double endMs = events.last().atMs;
    const std::vector<float> plain = sound::renderOffline(*loadSynth(), events, 300);
    const std::vector<float> clicked
        = sound::renderOffline(*loadSynth(), sound::withMetronomeClicks(events, tempo), 300);
    QCOMPARE(clicked.size(), plain.size());

    std::vector<float> click(plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i)
        click[i] = clicked[i] - plain[i];
    const double quarterMs = 60000.0 / tempo;
    const qsizetype clickFrames = frameAt(15);
    qsizetype from = 0;
    for (int beat = 0; beat < beats; ++beat) {
        const qsizetype due = frameAt(beat * quarterMs);
        const auto loud = [](float sample) { return std::abs(sample) > 1e-6f; };
        const auto start = std::find_if(click.begin() + from, click.end(), loud);
        QVERIFY2(start != click.end(), qPrintable(u"no click for beat %1"_s.arg(beat)));
        const qsizetype heard = start - click.begin();
        QVERIFY2(heard >= due && heard < due + blockFrames,
            qPrintable(u"beat %1 heard at frame %2, due at %3"_s.arg(beat).arg(heard).arg(due)));
        float peak = 0;
        for (qsizetype i = heard; i < heard + clickFrames; ++i)
            peak = std::max(peak, std::abs(click[i]));
        QVERIFY2(peak > 0.1f, qPrintable(u"beat %1 peaks at %2"_s.arg(beat).arg(peak)));
        const auto after = std::find_if(click.begin() + heard + clickFrames, click.end(), loud);
        from = after - click.begin();
        const qsizetype next = beat + 1 < beats ? frameAt((beat + 1) * quarterMs) : -1;
        QVERIFY2(after == click.end() || (next >= 0 && from >= next),
            qPrintable(u"beat %1 still sounds at frame %2"_s.arg(beat).arg(from)));
    }
    QVERIFY2(from == qsizetype(click.size()),
        qPrintable(
            u"a click at frame %1, after the last beat; the score ends at frame %2"_s.arg(from).arg(
                frameAt(endMs))));
}

QTEST_GUILESS_MAIN(SoundRenderTest)
#include "tst_soundrender.moc"
