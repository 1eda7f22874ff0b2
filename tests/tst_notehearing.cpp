// The note hearing on sound this program renders: each note of a phrase heard once, at its key and
// its time, at slow and fast tempos, under noise, with vibrato and at other concert pitches; a
// slide written at the pitch held longest; repeated notes with and without a break; blips, clicks
// and breath that are no notes; the key said as soon as it is sure.
#include "hearing/aubiolibrary.h"
#include "hearing/notehearing.h"
#include "notation/scorereader.h"
#include "sound/metronome.h"
#include "sound/offlinerender.h"
#include "sound/synth.h"
#include "sound/timeline.h"
#include "tests/support/playedsound.h"

#include <QTest>
#include <cmath>
#include <numbers>

using namespace Qt::Literals::StringLiterals;
using hearing::HeardNote;
using hearing::NoteHearing;
using sound::SoundEvent;

namespace {

// What the hearing said of a sound.
struct Heard {
    QList<HeardNote> notes;
    QList<int> soundings;
    QList<qint64> soundingFrames; // the frames fed when each sounding was said
};

Heard hear(const hearing::AubioLibrary &aubio, const std::vector<float> &samples,
    double concertPitch = 440, int chunkFrames = 441)
{
    Heard heard;
    qint64 fed = 0;
    NoteHearing hearing(aubio, concertPitch,
        { [&](int key) {
             heard.soundings.append(key);
             heard.soundingFrames.append(fed);
         },
            [&](const HeardNote &note) { heard.notes.append(note); } });
    for (std::size_t at = 0; at < samples.size(); at += std::size_t(chunkFrames)) {
        const int frames
            = int(std::min<std::size_t>(std::size_t(chunkFrames), samples.size() - at));
        fed += frames;
        hearing.feed(samples.data() + at, frames);
    }
    hearing.finish();
    return heard;
}

QString describe(const QList<HeardNote> &notes)
{
    QStringList parts;
    for (const HeardNote &note : notes) {
        parts.append(u"%1 %2-%3 ms"_s.arg(note.key)
                         .arg(note.startFrame * 1000 / playedsound::sampleRate)
                         .arg(note.endFrame * 1000 / playedsound::sampleRate));
    }
    return parts.join(u", "_s);
}

// The timeline of a score at a tempo.
QList<SoundEvent> eventsOf(const QString &score, int tempo)
{
    const notation::ScoreReading reading = notation::parseScore(score);
    if (!reading.problems.isEmpty())
        qFatal("the test's score does not read: %s", qPrintable(score));
    return sound::timeline(reading.notes, tempo, 0, reading.rests);
}

// The notes a score sounds at a tempo: the timeline's own keys and times.
QList<HeardNote> notesOf(const QString &score, int tempo)
{
    QList<HeardNote> notes;
    for (const SoundEvent &event : eventsOf(score, tempo)) {
        if (event.kind == SoundEvent::Kind::NoteOn)
            notes.append({ event.key, playedsound::frameAt(event.atMs), 0 });
        else if (event.kind == SoundEvent::Kind::NoteOff)
            notes[event.note].endFrame = playedsound::frameAt(event.atMs);
    }
    return notes;
}

enum class Playing { Plain, Noisy, Vibrato, NoisyVibrato };

// How far a heard note's start and end may be from the played note's.
constexpr qint64 startSlack = playedsound::sampleRate * 30 / 1000;
constexpr qint64 endSlack = playedsound::sampleRate * 60 / 1000;

// Whether each played note was heard once, at its key, near its start and its end; a played note
// `speed` times as long is heard as long.
bool heardAsPlayed(const QList<HeardNote> &played, const QList<HeardNote> &heard, double speed = 1)
{
    if (heard.size() != played.size())
        return false;
    for (qsizetype i = 0; i < played.size(); ++i) {
        if (heard[i].key != played[i].key
            || std::abs(heard[i].startFrame - qint64(double(played[i].startFrame) * speed))
                > startSlack
            || std::abs(heard[i].endFrame - qint64(double(played[i].endFrame) * speed)) > endSlack)
            return false;
    }
    return true;
}

// The metronome's click: none, a decaying tone, or the program's own click voice.
enum class Click { None, Tone, Voice };

} // namespace

Q_DECLARE_METATYPE(Playing)
Q_DECLARE_METATYPE(Click)

class NoteHearingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void phrases_data();
    void phrases();
    void slide_data();
    void slide();
    void noNotes_data();
    void noNotes();
    void scoopAnOctaveAndMoreBelow_data();
    void scoopAnOctaveAndMoreBelow();
    void clicksOverNotes_data();
    void clicksOverNotes();
    void clickOnAttack_data();
    void clickOnAttack();
    void soundingSoon();
    void chunks_data();
    void chunks();
    void finishEndsTheNote();
    void strongHarmonics_data();
    void strongHarmonics();
    void heldTogether_data();
    void heldTogether();

private:
    // The score played after `leadMs` of silence, with a click on every beat from `leadMs` +
    // `offsetMs`; the played notes in `played`.
    std::vector<float> playedWithClicks(const QString &score, int tempo, Click click, double leadMs,
        double offsetMs, QList<HeardNote> &played);

    std::unique_ptr<sound::Synth> m_synth;
    const hearing::AubioLibrary *m_aubio = nullptr;
};

std::vector<float> NoteHearingTest::playedWithClicks(const QString &score, int tempo, Click click,
    double leadMs, double offsetMs, QList<HeardNote> &played)
{
    const QList<SoundEvent> events = eventsOf(score, tempo);
    const double quarterMs = 2 * sound::eighthMs(tempo);
    const int beats = int(events.constLast().atMs / quarterMs);
    QList<SoundEvent> later;
    for (const SoundEvent &event : events)
        later.append({ event.atMs + leadMs, event.kind, event.key, event.note });
    if (click == Click::Voice) {
        // Through the synth, as the metronome sounds it.
        later += sound::metronomeClicks(tempo, leadMs + offsetMs, beats);
        std::stable_sort(later.begin(), later.end(),
            [](const SoundEvent &a, const SoundEvent &b) { return a.atMs < b.atMs; });
    }
    std::vector<float> samples = sound::renderOffline(*m_synth, later, 300);
    if (click == Click::Tone) {
        QList<double> at;
        for (int beat = 0; beat < beats; ++beat)
            at.append(leadMs + offsetMs + beat * quarterMs);
        playedsound::addClicks(samples, at, 0.3f);
    }
    played = notesOf(score, tempo);
    for (HeardNote &note : played) {
        note.startFrame += playedsound::frameAt(leadMs);
        note.endFrame += playedsound::frameAt(leadMs);
    }
    return samples;
}

void NoteHearingTest::initTestCase()
{
    m_synth = playedsound::loadSynth();
    QVERIFY2(m_synth, "FluidR3_GM.sf2 of fluid-soundfont-gm must be installed for these tests");
    const hearing::AubioLibrary::Loaded aubio = hearing::AubioLibrary::load();
    QVERIFY2(aubio.library, qPrintable(aubio.reason));
    m_aubio = aubio.library;
}

void NoteHearingTest::phrases_data()
{
    QTest::addColumn<QString>("score");
    QTest::addColumn<int>("tempo");
    QTest::addColumn<Playing>("playing");
    QTest::addColumn<double>("concertPitch");

    const QString scale
        = u" ド(４:ふ)- レ(４:す)- ミ(５:ふ)- ファ(５:す)- ソ(６:ふ)-- ラ(６:す)---"_s;
    const QString lengths
        = u" ソ(６:ふ)- ミ(５:ふ)-- ド(４:ふ)---- レ(４:す)--- ソ(６:ふ)-------- ミ(５:ふ)-"_s;
    const QString ends = u" ド(１:ふ)-- レ(１:す)-- ラ(10:す)-- ド(10:ふ)--"_s;
    const QString bends = u" レb(１:すB)-- ソb(２:すB)-- シb(３:すB)-- レb(４:すB)-- ラb(６:すB)--"
                          u" ミb(８:ふB)-- ソb(９:ふB)-- ドb(10:ふB)-- ラ#(６:すO)--"_s;
    const QString rests = u" ド(４:ふ)- 休- レ(４:す)-- 休-- ミ(５:ふ)- 休---- ド(４:ふ)-"_s;
    const QString repeated = u" ド(４:ふ)- ド(４:ふ)- ド(４:ふ)-- レ(４:す)- レ(４:す)-"_s;
    const QString repeatedAfterBreaks = u" ド(４:ふ)- 休- ド(４:ふ)-- 休- ド(４:ふ)-"_s;

    for (const int tempo : { 60, 100, 160 }) {
        const auto row = [&](const char *name, const QString &score, Playing playing,
                             double concertPitch = 440) {
            QTest::addRow("%s at %d", name, tempo) << score << tempo << playing << concertPitch;
        };
        row("scale", scale, Playing::Plain);
        row("every length", lengths, Playing::Plain);
        row("lowest and highest holes", ends, Playing::Plain);
        row("bends and overblow", bends, Playing::Plain);
        row("rests", rests, Playing::Plain);
        row("repeated notes without a break", repeated, Playing::Plain);
        row("repeated notes after breaks", repeatedAfterBreaks, Playing::Plain);
        row("scale under noise", scale, Playing::Noisy);
        row("bends under noise", bends, Playing::Noisy);
        row("scale with vibrato", scale, Playing::Vibrato);
        row("repeated notes with vibrato", repeated, Playing::Vibrato);
        row("rests with vibrato under noise", rests, Playing::NoisyVibrato);
        row("scale at 442 Hz", scale, Playing::NoisyVibrato, 442);
        row("bends at 450 Hz", bends, Playing::Plain, 450);
        row("scale at 430 Hz", scale, Playing::Vibrato, 430);
    }
}

void NoteHearingTest::phrases()
{
    QFETCH(QString, score);
    QFETCH(int, tempo);
    QFETCH(Playing, playing);
    QFETCH(double, concertPitch);

    const QList<HeardNote> played = notesOf(score, tempo);
    std::vector<float> samples = playedsound::renderScore(*m_synth, score, tempo);
    if (concertPitch != 440)
        samples = playedsound::retuned(samples, concertPitch / 440);
    if (playing == Playing::Vibrato || playing == Playing::NoisyVibrato)
        samples = playedsound::withVibrato(samples, 25, 5.5);
    if (playing == Playing::Noisy || playing == Playing::NoisyVibrato)
        playedsound::addNoise(samples, 30);
    const Heard heard = hear(*m_aubio, samples, concertPitch);

    // A retuned render runs faster or slower by the same ratio.
    QVERIFY2(heardAsPlayed(played, heard.notes, 440 / concertPitch),
        qPrintable(u"played: %1\nheard: %2"_s.arg(describe(played), describe(heard.notes))));
}

void NoteHearingTest::slide_data()
{
    QTest::addColumn<int>("highMs");
    QTest::addColumn<int>("glideMs");
    QTest::addColumn<int>("expectedKey");

    // A held C#5 (hole 4's draw bend) played from D5 above it.
    QTest::newRow("bent down soon, held low") << 60 << 60 << 73;
    QTest::newRow("bent down slowly, held low") << 40 << 150 << 73;
    QTest::newRow("held high, bent down at the end") << 700 << 80 << 74;
}

void NoteHearingTest::slide()
{
    QFETCH(int, highMs);
    QFETCH(int, glideMs);
    QFETCH(int, expectedKey);

    const std::vector<float> low = playedsound::renderScore(*m_synth, u" レb(４:すB)----"_s, 100);
    const std::vector<float> samples = playedsound::withSlideDown(
        low, playedsound::frameAt(highMs), playedsound::frameAt(glideMs), 1);
    const Heard heard = hear(*m_aubio, samples);
    QVERIFY2(heard.notes.size() == 1, qPrintable(describe(heard.notes)));
    QCOMPARE(heard.notes.first().key, expectedKey);
}

void NoteHearingTest::noNotes_data()
{
    QTest::addColumn<QList<SoundEvent>>("events");
    QTest::addColumn<bool>("clicks");
    QTest::addColumn<double>("breath");

    const auto blip = [](double ms) {
        return QList<SoundEvent> { { 100, SoundEvent::Kind::NoteOn, 72, 0 },
            { 100 + ms, SoundEvent::Kind::NoteOff, 72, 0 } };
    };
    QTest::newRow("blip of 20 ms") << blip(20) << false << 0.0;
    QTest::newRow("blip of 35 ms") << blip(35) << false << 0.0;
    QTest::newRow("low blip of 30 ms") << QList<SoundEvent> {
        { 100, SoundEvent::Kind::NoteOn, 60, 0 }, { 130, SoundEvent::Kind::NoteOff, 60, 0 }
    } << false << 0.0;
    QTest::newRow("metronome clicks") << QList<SoundEvent>() << true << 0.0;
    QTest::newRow("breath") << QList<SoundEvent>() << false << 0.05;
    QTest::newRow("loud breath and clicks") << QList<SoundEvent>() << true << 0.2;
}

// Sounds that are no notes: a blip shorter than a note, clicks, breath without a pitch.
void NoteHearingTest::noNotes()
{
    QFETCH(QList<SoundEvent>, events);
    QFETCH(bool, clicks);
    QFETCH(double, breath);

    std::vector<float> samples = events.isEmpty()
        ? std::vector<float>(std::size_t(playedsound::frameAt(2500)))
        : sound::renderOffline(*m_synth, events, 400);
    if (clicks)
        playedsound::addClicks(samples, { 100, 700, 1300, 1900 });
    if (breath > 0) {
        // Noise that swells and fades as a breath does.
        std::vector<float> noise(samples.size());
        playedsound::addNoise(noise, 0);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double phase = double(i) / double(samples.size());
            samples[i] += float(breath * std::sin(std::numbers::pi * phase)) * noise[i]
                / std::max(1e-9f, std::abs(noise[0]) + 1);
        }
    }
    const Heard heard = hear(*m_aubio, samples);
    QVERIFY2(heard.notes.isEmpty(), qPrintable(describe(heard.notes)));
}

void NoteHearingTest::scoopAnOctaveAndMoreBelow_data()
{
    QTest::addColumn<double>("sharpSemitones");
    QTest::addColumn<int>("scoopMs");
    QTest::newRow("straight on the pitch") << 0.0 << 0;
    QTest::newRow("0.6 sharp for 60 ms") << 0.6 << 60;
    QTest::newRow("0.7 sharp for 60 ms") << 0.7 << 60;
    QTest::newRow("0.8 sharp for 20 ms") << 0.8 << 20;
    QTest::newRow("0.8 sharp for 60 ms") << 0.8 << 60;
}

// Hole 10's blow bend, then the overblow on 6 an octave and a semitone below it, played from a
// little sharp: its first hops are heard an octave from the note before, and are taken as the
// detector's octave error; the overblow is still a note of its own.
void NoteHearingTest::scoopAnOctaveAndMoreBelow()
{
    QFETCH(double, sharpSemitones);
    QFETCH(int, scoopMs);
    std::vector<float> samples = playedsound::renderScore(*m_synth, u" ドb(10:ふB)--"_s, 160);
    std::vector<float> overblow = playedsound::renderScore(*m_synth, u" ラ#(６:すO)--"_s, 160);
    if (sharpSemitones > 0) {
        overblow = playedsound::withSlideDown(
            overblow, 0, playedsound::frameAt(scoopMs), sharpSemitones);
    }
    // The overblow starts as the bend stops, over the bend's fading tail.
    const qint64 change = playedsound::frameAt(375);
    samples.resize(std::max(samples.size(), std::size_t(change) + overblow.size()));
    for (std::size_t i = 0; i < overblow.size(); ++i)
        samples[std::size_t(change) + i] += overblow[i];

    const Heard heard = hear(*m_aubio, samples);
    const QList<HeardNote> played { { 95, 0, change }, { 82, change, 2 * change } };
    QVERIFY2(heardAsPlayed(played, heard.notes),
        qPrintable(u"played: %1\nheard: %2"_s.arg(describe(played), describe(heard.notes))));
}

void NoteHearingTest::clicksOverNotes_data()
{
    QTest::addColumn<Click>("click");
    QTest::newRow("tone") << Click::Tone;
    QTest::newRow("click voice") << Click::Voice;
}

// A click on every beat over held and repeated notes, away from their attacks, changes none of
// them.
void NoteHearingTest::clicksOverNotes()
{
    QFETCH(Click, click);
    QList<HeardNote> played;
    const std::vector<float> samples = playedWithClicks(
        u" ド(４:ふ)---- レ(４:す)-- レ(４:す)-- ソ(６:ふ)--------"_s, 100, click, 0, 150, played);
    const Heard heard = hear(*m_aubio, samples);
    QVERIFY2(heardAsPlayed(played, heard.notes),
        qPrintable(u"played: %1\nheard: %2"_s.arg(describe(played), describe(heard.notes))));
}

void NoteHearingTest::clickOnAttack_data()
{
    QTest::addColumn<Click>("click");
    QTest::addColumn<double>("offsetMs");
    QTest::addColumn<int>("tempo");

    for (const int tempo : { 100, 160 }) {
        QTest::addRow("no click at %d", tempo) << Click::None << 0.0 << tempo;
        for (const double offsetMs : { 0.0, -10.0, 10.0 }) {
            QTest::addRow("tone %+g ms at %d", offsetMs, tempo) << Click::Tone << offsetMs << tempo;
            QTest::addRow("click voice %+g ms at %d", offsetMs, tempo)
                << Click::Voice << offsetMs << tempo;
        }
    }
}

// A player on the beat with the metronome: each note's attack comes with a click, a little before
// or after it. The click neither hides the note, nor splits it, nor moves its start or its end:
// after silence, straight after another note, and on the same note again.
void NoteHearingTest::clickOnAttack()
{
    QFETCH(Click, click);
    QFETCH(double, offsetMs);
    QFETCH(int, tempo);

    QList<HeardNote> played;
    const std::vector<float> samples = playedWithClicks(
        u" ド(４:ふ)-- ミ(５:ふ)-- ド(４:ふ)-- 休-- ソ(６:ふ)-- ソ(６:ふ)-- レ(４:す)----"_s, tempo,
        click, 100, offsetMs, played);
    const Heard heard = hear(*m_aubio, samples);
    QVERIFY2(heardAsPlayed(played, heard.notes),
        qPrintable(u"played: %1\nheard: %2"_s.arg(describe(played), describe(heard.notes))));
}

// The key is said within the window and two hops of the sound reaching the hearing, and nothing
// when the sound stops.
void NoteHearingTest::soundingSoon()
{
    const QString score = u" 休-- ド(４:ふ)-- ミ(５:ふ)-- 休-- ソ(６:ふ)--"_s;
    const std::vector<float> samples = playedsound::renderScore(*m_synth, score, 100);
    const Heard heard = hear(*m_aubio, samples, 440, NoteHearing::hopFrames);
    QStringList said;
    for (const int key : heard.soundings)
        said.append(QString::number(key));
    QVERIFY2(heard.soundings == (QList<int> { 72, 76, 0, 79, 0 }), qPrintable(said.join(u' ')));
    const QList<HeardNote> played = notesOf(score, 100);
    const QList<qint64> onsets { played[0].startFrame, played[1].startFrame, played[2].startFrame };
    const QList<qsizetype> keyed { 0, 1, 3 };
    for (qsizetype i = 0; i < onsets.size(); ++i) {
        const qint64 late = heard.soundingFrames[keyed[i]] - onsets[i];
        // A quarter more than the window and a hop, so that the mark can be on the chart within
        // half as much again of a note played into the microphone.
        QVERIFY2(late >= 0 && late <= (NoteHearing::windowFrames + NoteHearing::hopFrames) * 5 / 4,
            qPrintable(u"sounding %1 came %2 frames after the note"_s.arg(i).arg(late)));
    }
}

void NoteHearingTest::chunks_data()
{
    QTest::addColumn<int>("chunkFrames");
    QTest::newRow("one frame at a time") << 1;
    QTest::newRow("odd pieces of 100") << 100;
    QTest::newRow("a hop") << NoteHearing::hopFrames;
    QTest::newRow("large blocks") << 8192;
}

// However the input comes in pieces, the same notes are heard.
void NoteHearingTest::chunks()
{
    QFETCH(int, chunkFrames);
    const QString score = u" ド(４:ふ)- レ(４:す)- レ(４:す)- 休- ミ(５:ふ)--"_s;
    const std::vector<float> samples = playedsound::renderScore(*m_synth, score, 160);
    const Heard byHop = hear(*m_aubio, samples, 440, NoteHearing::hopFrames);
    QCOMPARE(byHop.notes.size(), 4);
    const Heard heard = hear(*m_aubio, samples, 440, chunkFrames);
    QCOMPARE(heard.notes, byHop.notes);
}

// A note still sounding when the input stops is heard, ending at the last frame.
void NoteHearingTest::finishEndsTheNote()
{
    const std::vector<float> samples
        = playedsound::renderScore(*m_synth, u" ソ(６:ふ)--------"_s, 100);
    const std::size_t cut = std::size_t(playedsound::frameAt(700));
    HeardNote last;
    int count = 0;
    QList<int> soundings;
    NoteHearing hearing(*m_aubio, 440,
        { [&](int key) { soundings.append(key); },
            [&](const HeardNote &note) {
                last = note;
                ++count;
            } });
    hearing.feed(samples.data(), int(cut));
    QCOMPARE(count, 0);
    hearing.finish();
    QCOMPARE(count, 1);
    QCOMPARE(last.key, 79);
    QCOMPARE(last.endFrame, qint64(cut / NoteHearing::hopFrames * NoteHearing::hopFrames));
    // The synth's attack starts flat, so the key below may be said first.
    QVERIFY2(soundings.mid(soundings.size() - 2) == (QList<int> { 79, 0 }) && soundings.size() <= 3,
        qPrintable(
            u"%1 %2 %3"_s.arg(soundings.value(0)).arg(soundings.value(1)).arg(soundings.value(2))));
    hearing.finish();
    QCOMPARE(count, 1);
}

void NoteHearingTest::strongHarmonics_data()
{
    // A second of a note whose fundamental is weaker than one of its harmonics, as a room's echoes
    // or a reed's own sound can make it: the detector's first guess is the harmonic.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("harmonic");
    QTest::addColumn<double>("fundamental"); // its amplitude against the harmonic's

    QTest::newRow("E5 under its third harmonic") << 76 << 3 << 0.3;
    QTest::newRow("C5 under its second harmonic") << 72 << 2 << 0.3;
    QTest::newRow("G4 under its third harmonic") << 67 << 3 << 0.25;
    QTest::newRow("a plain E5") << 76 << 3 << 1.0;
}

void NoteHearingTest::strongHarmonics()
{
    QFETCH(int, key);
    QFETCH(int, harmonic);
    QFETCH(double, fundamental);
    const double hz = 440 * std::pow(2, (key - 69) / 12.0);
    std::vector<float> samples(std::size_t(playedsound::sampleRate * 1.3), 0.0f);
    for (std::size_t n = 0; n < std::size_t(playedsound::sampleRate); ++n) {
        const double t = double(n) / playedsound::sampleRate;
        samples[n] = float(0.1
            * (fundamental * std::sin(2 * std::numbers::pi * hz * t)
                + std::sin(2 * std::numbers::pi * hz * harmonic * t)));
    }
    const Heard heard = hear(*m_aubio, samples);
    QVERIFY2(heard.notes.size() == 1, qPrintable(describe(heard.notes)));
    QCOMPARE(heard.notes.constFirst().key, key);
}

void NoteHearingTest::heldTogether_data()
{
    // Neighbouring holes, or two holes an octave apart with the tongue over those between, each a
    // reed of ten partials falling as 1/n, held together for a second: one note, the top one.
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("top");

    QTest::newRow("1-2-3 draw") << QList { 62, 67, 71 } << 71;
    QTest::newRow("4-5-6 blow") << QList { 72, 76, 79 } << 79;
    QTest::newRow("4-5 draw") << QList { 74, 77 } << 77;
    QTest::newRow("1 and 4 blow, tongue-blocked") << QList { 60, 72 } << 72;
    QTest::newRow("4 and 7 draw, tongue-blocked") << QList { 74, 83 } << 83;
    QTest::newRow("one reed") << QList { 67 } << 67;
    QTest::newRow("one low reed") << QList { 62 } << 62;
}

void NoteHearingTest::heldTogether()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, top);
    std::vector<float> samples(std::size_t(playedsound::sampleRate * 1.3), 0.0f);
    for (const int key : keys) {
        const double hz = 440 * std::pow(2, (key - 69) / 12.0);
        for (std::size_t n = 0; n < std::size_t(playedsound::sampleRate); ++n) {
            const double t = double(n) / playedsound::sampleRate;
            double reed = 0;
            for (int partial = 1; partial <= 10; ++partial)
                reed += std::sin(2 * std::numbers::pi * hz * partial * t) / partial;
            samples[n] += float(0.05 * reed);
        }
    }
    const Heard heard = hear(*m_aubio, samples);
    QVERIFY2(heard.notes.size() == 1, qPrintable(describe(heard.notes)));
    QCOMPARE(heard.notes.constFirst().key, top);
}

QTEST_GUILESS_MAIN(NoteHearingTest)
#include "tst_notehearing.moc"
