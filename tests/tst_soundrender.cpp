// The sound as rendered offline from the same timeline live playback uses: every chart's notes at
// their equal-tempered pitch, transposed by the harmonica's key; each note starting at its time
// for its length at the slowest and fastest tempos in use; silence after a stop.
#include "notation/harmonicakey.h"
#include "notation/scorereader.h"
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
    void silenceAfterStop();
    void restIsSilence();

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
        = sound::timeline(reading.notes, sound::startTempo, semitonesOf(key));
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

void SoundRenderTest::silenceAfterStop()
{
    const notation::ScoreReading reading = notation::parseScore(u" ド(４:ふ)---- レ(４:す)----"_s);
    const QList<SoundEvent> events = sound::timeline(reading.notes, sound::startTempo, 0);
    const double stopMs = 700;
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

QTEST_GUILESS_MAIN(SoundRenderTest)
#include "tst_soundrender.moc"
