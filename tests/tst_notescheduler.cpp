// The scheduler that times a score on the synth's own clock of samples, as the audio output's
// thread renders it: the same sound however many frames each pull asks for, a score played while
// the synth is already running starts at the next frame, a new score after a stop plays alone, and
// scores played and stopped from one thread while another renders.
#include "sound/audiooutput.h"
#include "sound/notescheduler.h"
#include "sound/offlinerender.h"
#include "sound/soundfont.h"
#include "sound/synth.h"

#include <QTest>
#include <atomic>
#include <cmath>
#include <thread>

using namespace Qt::Literals::StringLiterals;
using sound::NoteScheduler;
using sound::SoundEvent;
using sound::Synth;

namespace {

constexpr int blockFrames = 64;
// What the audio server asks the live output for at a time: 10 ms.
constexpr int requestFrames = Synth::sampleRate / 100;

std::unique_ptr<Synth> loadSynth()
{
    return Synth::load(sound::systemSoundfonts().value(0)).synth;
}

// Three notes at times that fall inside FluidSynth's blocks, the last after a rest.
const QList<SoundEvent> tune {
    { 0, SoundEvent::Kind::NoteOn, 72, 0 },
    { 137.3, SoundEvent::Kind::NoteOff, 72, 0 },
    { 137.3, SoundEvent::Kind::NoteOn, 74, 1 },
    { 301.9, SoundEvent::Kind::NoteOff, 74, 1 },
    { 455.5, SoundEvent::Kind::NoteOn, 79, 2 },
    { 602.2, SoundEvent::Kind::NoteOff, 79, 2 },
};
constexpr double tuneTailMs = 300;

// Renders `frames` frames of `synth` through `scheduler`, `period` frames a pull, as the output's
// thread does: what was queued is taken before a pull, and each pull is cut where an event is due.
std::vector<float> renderPulls(Synth &synth, NoteScheduler &scheduler, qsizetype frames, int period)
{
    std::vector<float> samples(frames);
    for (qsizetype pulled = 0; pulled < frames; pulled += period) {
        scheduler.takeQueued();
        const int pull = int(std::min<qsizetype>(period, frames - pulled));
        for (int done = 0; done < pull;) {
            const int span = scheduler.step(pull - done);
            synth.render(samples.data() + pulled + done, span);
            done += span;
        }
    }
    return samples;
}

float loudest(const std::vector<float> &samples)
{
    float peak = 0;
    for (float sample : samples)
        peak = std::max(peak, std::abs(sample));
    return peak;
}

qsizetype framesOf(double ms)
{
    return qsizetype(std::llround(ms * Synth::sampleRate / 1000));
}

} // namespace

class NoteSchedulerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sameSoundInAnyPull_data();
    void sameSoundInAnyPull();
    void startsAtTheNextFrame_data();
    void startsAtTheNextFrame();
    void restartPlaysTheNewScoreAlone();
    void nextPassKeepsTheBeat_data();
    void nextPassKeepsTheBeat();
    void playAndStopWhileAnotherThreadRenders();

private:
    std::vector<float> m_tune; // the tune rendered in one go
};

void NoteSchedulerTest::initTestCase()
{
    std::unique_ptr<Synth> synth = loadSynth();
    QVERIFY2(synth, "a General MIDI soundfont must be installed for these tests");
    m_tune = sound::renderOffline(*synth, tune, tuneTailMs);
}

void NoteSchedulerTest::sameSoundInAnyPull_data()
{
    QTest::addColumn<int>("period");
    QTest::newRow("one frame") << 1;
    QTest::newRow("63 frames") << 63;
    QTest::newRow("one block") << blockFrames;
    QTest::newRow("100 frames") << 100;
    QTest::newRow("a server's request") << requestFrames;
    QTest::newRow("the live buffer") << sound::AudioOutput::bufferFrames;
    QTest::newRow("4096 frames") << 4096;
}

void NoteSchedulerTest::sameSoundInAnyPull()
{
    QFETCH(int, period);

    std::unique_ptr<Synth> synth = loadSynth();
    NoteScheduler scheduler(*synth);
    scheduler.play(tune);
    const std::vector<float> pulled
        = renderPulls(*synth, scheduler, qsizetype(m_tune.size()), period);
    QVERIFY(pulled == m_tune);
}

void NoteSchedulerTest::startsAtTheNextFrame_data()
{
    QTest::addColumn<int>("runningFrames");
    QTest::newRow("after 16 blocks") << 16 * blockFrames;
    // FluidSynth starts a note at the start of its block: a score is exact to the frame where it
    // starts on a block.
    QTest::newRow("after a live buffer's whole blocks")
        << sound::AudioOutput::bufferFrames / blockFrames * blockFrames;
}

void NoteSchedulerTest::startsAtTheNextFrame()
{
    QFETCH(int, runningFrames);

    std::unique_ptr<Synth> synth = loadSynth();
    NoteScheduler scheduler(*synth);
    const std::vector<float> before = renderPulls(*synth, scheduler, runningFrames, requestFrames);
    QCOMPARE(loudest(before), 0.0f);
    scheduler.play(tune);
    const std::vector<float> after
        = renderPulls(*synth, scheduler, qsizetype(m_tune.size()), requestFrames);
    QVERIFY(after == m_tune);
}

// The program stops what plays before it plays again: the notes of the first score still to come
// are dropped, and the second is heard from the frame it was given on, as if it played alone.
void NoteSchedulerTest::restartPlaysTheNewScoreAlone()
{
    std::unique_ptr<Synth> synth = loadSynth();
    NoteScheduler scheduler(*synth);
    const QList<SoundEvent> first { { 0, SoundEvent::Kind::NoteOn, 60, 0 },
        { 400, SoundEvent::Kind::NoteOff, 60, 0 }, { 400, SoundEvent::Kind::NoteOn, 96, 1 },
        { 800, SoundEvent::Kind::NoteOff, 96, 1 } };
    scheduler.play(first);
    const qsizetype restartFrame = 100 * blockFrames; // 145 ms, within the first note
    const std::vector<float> start = renderPulls(*synth, scheduler, restartFrame, requestFrames);
    QVERIFY(loudest(start) > 0.01f);

    scheduler.silence();
    scheduler.play(tune);
    const std::vector<float> after
        = renderPulls(*synth, scheduler, qsizetype(m_tune.size()), requestFrames);
    // A synth that has played is not quite a new one: the tune differs from its render alone by
    // 0.3 % of its loudest sample, far below hearing; a note of the first score would be louder.
    QCOMPARE(qsizetype(after.size()), qsizetype(m_tune.size()));
    float difference = 0;
    for (std::size_t i = 0; i < after.size(); ++i)
        difference = std::max(difference, std::abs(after[i] - m_tune[i]));
    QVERIFY2(difference < loudest(m_tune) / 100, qPrintable(QString::number(difference)));
    // Nothing of the first score, not even its note at 400 ms, once the tune has faded.
    const std::vector<float> rest = renderPulls(*synth, scheduler, framesOf(800), requestFrames);
    QCOMPARE(loudest(rest), 0.0f);
}

void NoteSchedulerTest::nextPassKeepsTheBeat_data()
{
    // Where the render stood when the second pass was queued, and whether a stop came first.
    QTest::addColumn<int>("queuedAtFrame");
    QTest::addColumn<bool>("silencedFirst");
    QTest::addColumn<bool>("heard");

    QTest::newRow("queued with the first") << 0 << false << true;
    QTest::newRow("queued within a note") << int(framesOf(200)) << false << true;
    // Late: the first pass's last note-off is already past, its tail still sounding.
    QTest::newRow("queued as the first ends") << int(framesOf(650)) << false << true;
    QTest::newRow("queued after a stop") << int(framesOf(200)) << true << false;
}

// A second pass queued to follow, however late while the first plays, is heard exactly where one
// timeline holding both would have it; after a stop it is not heard at all.
void NoteSchedulerTest::nextPassKeepsTheBeat()
{
    QFETCH(int, queuedAtFrame);
    QFETCH(bool, silencedFirst);
    QFETCH(bool, heard);

    constexpr double passMs = 700; // the tune with a tenth of a second to spare
    QList<SoundEvent> second;
    for (SoundEvent event : tune) {
        event.atMs += passMs;
        second << event;
    }
    std::unique_ptr<Synth> synth = loadSynth();
    const std::vector<float> expected
        = sound::renderOffline(*synth, heard ? tune + second : tune, tuneTailMs,
            silencedFirst ? std::optional<double>(double(queuedAtFrame) * 1000 / Synth::sampleRate)
                          : std::nullopt);

    synth = loadSynth();
    NoteScheduler scheduler(*synth);
    scheduler.play(tune);
    // Whole pulls up to the frame, as the live output's thread takes what is queued.
    std::vector<float> pulled = renderPulls(*synth, scheduler, queuedAtFrame, blockFrames);
    if (silencedFirst)
        scheduler.silence();
    scheduler.playNext(second);
    const std::vector<float> rest
        = renderPulls(*synth, scheduler, qsizetype(expected.size()) - queuedAtFrame, requestFrames);
    pulled.insert(pulled.end(), rest.begin(), rest.end());
    QCOMPARE(qsizetype(pulled.size()), qsizetype(expected.size()));
    QVERIFY(pulled == expected);
    QCOMPARE(scheduler.isIdle(), true);
}

// The window plays and stops from its thread while the output's thread takes and renders, as the
// program does (the thread sanitizer build runs this to find what they share unguarded). After the
// last stop, nothing more is heard once the block the notes were cut in has ended.
void NoteSchedulerTest::playAndStopWhileAnotherThreadRenders()
{
    std::unique_ptr<Synth> synth = loadSynth();
    NoteScheduler scheduler(*synth);
    std::atomic<bool> stopping = false;
    std::atomic<int> pulls = 0;
    std::thread renderer([&] {
        std::vector<float> buffer(requestFrames);
        while (!stopping) {
            scheduler.takeQueued();
            for (int done = 0; done < requestFrames;) {
                const int span = scheduler.step(requestFrames - done);
                synth->render(buffer.data() + done, span);
                done += span;
            }
            ++pulls;
        }
    });
    for (int round = 0; round < 200; ++round) {
        scheduler.play(tune);
        if (round % 3 == 0)
            scheduler.silence();
        const int seen = pulls;
        while (pulls == seen)
            std::this_thread::yield();
    }
    scheduler.silence();
    stopping = true;
    renderer.join();
    // FluidSynth finishes the block of 64 frames it was in when the notes were cut.
    const std::vector<float> after = renderPulls(*synth, scheduler, framesOf(50), requestFrames);
    QCOMPARE(loudest(std::vector<float>(after.begin() + blockFrames, after.end())), 0.0f);
}

QTEST_GUILESS_MAIN(NoteSchedulerTest)
#include "tst_notescheduler.moc"
