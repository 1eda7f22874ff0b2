// The live listening when it cannot listen: no libpulse, no aubio, no sound server. Each says why
// once, in Japanese, on the GUI thread, and leaves the listening stopped, so a start after it
// tries again. And listening to a server of the test's own, whose microphone plays a phrase: the
// listening thread opens the input and hears the notes the server's thread records, and they
// reach the GUI thread in order, the last one as listening stops (the sanitizer's run watches
// those threads).
// The listening and the sound share one connection to the server, and losing it ends both, each
// saying why.
#include "hearing/livelistening.h"
#include "sound/livesound.h"
#include "sound/steadyclock.h"
#include "sound/synth.h"
#include "tests/support/playedsound.h"
#include "tests/support/soundserver.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class LiveListeningTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cannotListen_data();
    void cannotListen();
    void stopBeforeItFails();
    void hearsThePhrasePlayedIntoTheMicrophone();
    void soundAndListeningShareOneConnection();

private:
    QTemporaryDir m_dir;
};

void LiveListeningTest::initTestCase()
{
    // No server answers on this socket.
    QVERIFY(m_dir.isValid());
    qputenv("PULSE_SERVER", QFile::encodeName(u"unix:"_s + m_dir.filePath(u"none"_s)));
}

void LiveListeningTest::cannotListen_data()
{
    QTest::addColumn<QByteArray>("pulse");
    QTest::addColumn<QByteArray>("aubio");
    QTest::addColumn<QString>("reasonHas");

    QTest::newRow("no libpulse") << QByteArray("libpulse-missing.so.0")
                                 << hearing::AubioLibrary::installed() << u"libpulse0"_s;
    QTest::newRow("no aubio") << QByteArray(sound::PulseLibrary::installed)
                              << QByteArray("libaubio-missing.so.5") << u"aubio"_s;
    QTest::newRow("a library without aubio's functions")
        << QByteArray(sound::PulseLibrary::installed) << QByteArray(sound::PulseLibrary::installed)
        << u"new_aubio_pitch"_s;
    QTest::newRow("no sound server") << QByteArray(sound::PulseLibrary::installed)
                                     << hearing::AubioLibrary::installed() << u"接続できません"_s;
}

void LiveListeningTest::cannotListen()
{
    QFETCH(QByteArray, pulse);
    QFETCH(QByteArray, aubio);
    QFETCH(QString, reasonHas);

    hearing::LiveListening listening(pulse, aubio);
    QSignalSpy failed(&listening, &hearing::SoundInput::failed);
    QSignalSpy heard(&listening, &hearing::SoundInput::noteHeard);
    listening.start(440);
    QVERIFY(failed.wait(10000));
    QCOMPARE(failed.size(), 1);
    const QString reason = failed.first().first().toString();
    QVERIFY2(reason.contains(reasonHas), qPrintable(reason));
    QCOMPARE(listening.frameAt(0), 0);

    // Stopped by the failure: a new start tries again and says it again, once.
    listening.start(440);
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 2, 10000);
    QTest::qWait(100);
    QCOMPARE(failed.size(), 2);
    QCOMPARE(heard.size(), 0);
}

// A stop before the input has failed drops the failure: nothing comes after a stop.
void LiveListeningTest::stopBeforeItFails()
{
    hearing::LiveListening listening;
    QSignalSpy failed(&listening, &hearing::SoundInput::failed);
    listening.start(440);
    listening.stop();
    QTest::qWait(1000);
    QCOMPARE(failed.size(), 0);
}

void LiveListeningTest::hearsThePhrasePlayedIntoTheMicrophone()
{
    const std::unique_ptr<sound::Synth> synth = playedsound::loadSynth();
    QVERIFY2(synth, "the FluidR3_GM soundfont must be installed for this test");
    SoundServer server(m_dir.filePath(u"server"_s));
    QVERIFY2(server.start(), "pulseaudio must be installed and start for this test");
    QVERIFY(server.addMicrophone());
    const std::vector<float> phrase
        = playedsound::renderScore(*synth, u" ド(４:ふ)-- レ(４:す)-- ミ(５:ふ)--"_s, 100);
    QFile raw(m_dir.filePath(u"phrase.raw"_s));
    QVERIFY(raw.open(QIODevice::WriteOnly));
    raw.write(reinterpret_cast<const char *>(phrase.data()), qint64(phrase.size() * sizeof(float)));
    raw.close();

    hearing::LiveListening listening;
    QSignalSpy failed(&listening, &hearing::SoundInput::failed);
    QSignalSpy heard(&listening, &hearing::SoundInput::noteHeard);
    listening.start(440);
    // Opening the input takes a moment on its own thread; what is played before is not heard.
    QTRY_VERIFY_WITH_TIMEOUT(listening.frameAt(sound::steadyNowNs()) > 0, 5000);
    QVERIFY(server.playIntoMicrophone(raw.fileName()));
    QTRY_VERIFY_WITH_TIMEOUT(heard.size() >= 2, 3000);
    // A note still sounding is handed over as listening stops.
    listening.stop();
    QTRY_COMPARE_WITH_TIMEOUT(heard.size(), 3, 3000);

    QList<int> keys;
    for (const QList<QVariant> &note : heard)
        keys << note.constFirst().value<hearing::HeardNote>().key;
    QCOMPARE(keys, QList<int>({ 72, 74, 76 }));
    QCOMPARE(failed.size(), 0);
}

void LiveListeningTest::soundAndListeningShareOneConnection()
{
    SoundServer server(m_dir.filePath(u"shared"_s));
    QVERIFY2(server.start(), "pulseaudio must be installed and start for this test");
    QVERIFY(server.addMicrophone());
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();

    sound::LiveSound sound;
    sound.start();
    QTRY_VERIFY_WITH_TIMEOUT(sound.isReady(), 5000);
    hearing::LiveListening listening;
    QSignalSpy failed(&listening, &hearing::SoundInput::failed);
    listening.start(440);
    QTRY_VERIFY_WITH_TIMEOUT(listening.frameAt(sound::steadyNowNs()) > 0, 5000);
    QCOMPARE(server.clientsOf(program), 1);
    // A note played while listening goes out through the same connection.
    using Kind = sound::SoundEvent::Kind;
    sound.play({ { 0, Kind::NoteOn, 72, 0 }, { 200, Kind::NoteOff, 72, 0 } });
    QTest::qWait(300);
    QCOMPARE(sound.silenceReason(), QString());
    QCOMPARE(failed.size(), 0);

    server.stop();
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 5000);
    QCOMPARE(failed.first().first().toString(),
        u"サウンドサーバーとの接続が切れました\nConnection terminated"_s);
    QTRY_COMPARE_WITH_TIMEOUT(sound.silenceReason(),
        u"音声の出力が止まりました (サーバーとの接続が切れました)\nConnection terminated"_s, 5000);

    // Listening again finds no server, and says so once; the sound stays as it was.
    listening.start(440);
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 2, 10000);
    QVERIFY2(failed.last().first().toString().contains(u"接続できません"_s),
        qPrintable(failed.last().first().toString()));
    QVERIFY(sound.silenceReason().startsWith(u"音声の出力が止まりました"_s));
}

QTEST_GUILESS_MAIN(LiveListeningTest)
#include "tst_livelistening.moc"
