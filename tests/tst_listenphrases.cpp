// Listening end to end, offline: phrases rendered by this program's own harmonica, played as a
// player would (a little vibrato, noise 30 dB down, a harmonica tuned to 440 or 442 Hz, the
// metronome's clicks), heard by the note hearing and written by the listening. What is written
// must be the phrase as it was scored: the same tokens, dashes and rest words.
#include "listen/heardwriter.h"
#include "sound/aubiolibrary.h"
#include "sound/notehearing.h"
#include "sound/synth.h"
#include "tests/support/playedsound.h"
#include "tests/support/writtentext.h"

#include <QTest>

using namespace Qt::StringLiterals;
using listen::WrittenStep;

class ListenPhrasesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void phrases_data();
    void phrases();

private:
    std::unique_ptr<sound::Synth> m_synth;
    const sound::AubioLibrary *m_aubio = nullptr;
};

void ListenPhrasesTest::initTestCase()
{
    m_synth = playedsound::loadSynth();
    QVERIFY2(m_synth, "FluidR3_GM.sf2 of fluid-soundfont-gm must be installed for these tests");
    const sound::AubioLibrary::Loaded aubio = sound::AubioLibrary::load();
    QVERIFY2(aubio.library, qPrintable(aubio.reason));
    m_aubio = aubio.library;
}

void ListenPhrasesTest::phrases_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<int>("tempo");
    QTest::addColumn<double>("concertPitch");
    QTest::addColumn<bool>("metronome");

    const QList<std::pair<const char *, QString>> phrases {
        { "every length",
            u" ド(４:ふ)- レ(４:す)-- ミ(５:ふ)--- ﾌｧ(５:す)---- ソ(６:ふ)------ ラ(６:す)--------"_s },
        { "rests",
            u" ソ(６:ふ)-- 休- ミ(５:ふ)- ド(４:ふ)-- 休-- レ(４:す)- 休---- ド(４:ふ)--"_s },
        { "repeated notes", u" ド(４:ふ)- ド(４:ふ)- ド(４:ふ)-- レ(４:す)-- レ(４:す)--"_s },
        { "draw bends on 1 to 4 and 6",
            u" レb(１:すB)-- ソb(２:すB)-- シb(３:すB)-- レb(４:すB)-- ラb(６:すB)--"_s },
        { "blow bends on 8 to 10 and an overblow on 6",
            u" ミb(８:ふB)-- ソb(９:ふB)-- ドb(10:ふB)-- ラ#(６:すO)--"_s },
        { "the hole before chooses the cell",
            u" ミ(２:ふ)- ソ(２:す)- シ(３:す)-- ソ(３:ふ)-- ド(４:ふ)--"_s },
    };
    for (const int tempo : { 60, 100, 160 }) {
        for (const double concertPitch : { 440.0, 442.0 }) {
            for (const auto &[name, phrase] : phrases) {
                QTest::addRow("%s at %d, %g Hz", name, tempo, concertPitch)
                    << phrase << tempo << concertPitch << false;
            }
            QTest::addRow("metronome: rests at %d, %g Hz", tempo, concertPitch)
                << phrases[1].second << tempo << concertPitch << true;
            QTest::addRow("metronome: a rest first at %d, %g Hz", tempo, concertPitch)
                << u" 休-- ド(４:ふ)- レ(４:す)- ミ(５:ふ)--"_s << tempo << concertPitch << true;
        }
    }
}

void ListenPhrasesTest::phrases()
{
    QFETCH(QString, phrase);
    QFETCH(int, tempo);
    QFETCH(double, concertPitch);
    QFETCH(bool, metronome);

    m_synth->setConcertPitch(concertPitch);
    std::vector<float> samples = playedsound::renderScore(*m_synth, phrase, tempo);
    samples = playedsound::withVibrato(samples, 20, 5.5);
    if (metronome) {
        // The microphone hears the metronome too, a click on every beat from the grid's start.
        QList<double> beats;
        const double beatMs = 60000.0 / tempo;
        for (double ms = 0; ms < double(samples.size()) * 1000 / playedsound::sampleRate;
             ms += beatMs)
            beats.append(ms);
        playedsound::addClicks(samples, beats, 0.2f);
    }
    playedsound::addNoise(samples, 30);

    listen::HeardWriter writer(tempo, 0, metronome ? std::optional<qint64>(0) : std::nullopt);
    QList<WrittenStep> steps;
    QStringList heard; // what the hearing said, for a failure's message
    sound::NoteHearing hearing(*m_aubio, concertPitch,
        { [](int) {},
            [&](const sound::HeardNote &note) {
                heard.append(u"%1 %2-%3 ms"_s.arg(note.key)
                                 .arg(note.startFrame * 1000 / playedsound::sampleRate)
                                 .arg(note.endFrame * 1000 / playedsound::sampleRate));
                steps += writer.heard(note, notation::KeyMode::Major);
            } });
    constexpr int block = 441;
    for (std::size_t at = 0; at < samples.size(); at += block)
        hearing.feed(samples.data() + at, int(std::min<std::size_t>(block, samples.size() - at)));
    hearing.finish();
    steps += writer.finish();

    QVERIFY2(writtenText(steps) == phrase,
        qPrintable(u"written: %1\nheard: %2"_s.arg(writtenText(steps), heard.join(u", "_s))));
    QCOMPARE(writer.unplayableCount(), 0);
}

QTEST_GUILESS_MAIN(ListenPhrasesTest)
#include "tst_listenphrases.moc"
