// The program without sound: no FluidSynth library, a library without FluidSynth's functions, no
// soundfont, a file that is not one, no audio server, and the server killed while a score plays. In
// each the window goes on, notes are still entered, the 再生 menu's first item says why, and asking
// to play shows it once.
#include "sound/livesound.h"
#include "sound/soundfont.h"
#include "sound/synth.h"
#include "tests/support/formfixture.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

class SoundFailuresTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void silent_data();
    void silent();
    void serverKilledWhilePlaying();

private:
    // Enters two notes and asks to play: the notes go in, one box names `reason`.
    void checkWindowGoesOn(FormFixture &window, const QString &reason);

    QTemporaryDir m_dir;
};

void SoundFailuresTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QFile notSoundfont(m_dir.filePath(u"notes.sf2"_s));
    QVERIFY(notSoundfont.open(QIODevice::WriteOnly));
    notSoundfont.write("RIFF\x04\x00\x00\x00WAVEthis is no soundfont");
    QVERIFY(!sound::systemSoundfonts().isEmpty());
}

void SoundFailuresTest::silent_data()
{
    QTest::addColumn<QStringList>("soundfonts");
    QTest::addColumn<QByteArray>("fluidSynth");
    QTest::addColumn<QString>("reason");

    const QString notSoundfont = m_dir.filePath(u"notes.sf2"_s);
    const QString missing = m_dir.filePath(u"missing.sf2"_s);
    const QByteArray installed = sound::Synth::installedFluidSynth;
    QTest::newRow("FluidSynth library missing")
        << sound::systemSoundfonts() << QFile::encodeName(m_dir.filePath(u"libfluidsynth.so.3"_s))
        << u"FluidSynth がありません (libfluidsynth3)"_s;
    // The C library loads, but holds none of FluidSynth's functions.
    QTest::newRow("library without FluidSynth's functions")
        << sound::systemSoundfonts() << QByteArray("libc.so.6")
        << u"FluidSynth の関数がありません: new_fluid_settings"_s;
    QTest::newRow("no soundfont installed")
        << QStringList() << installed << u"サウンドフォントがありません (fluid-soundfont-gm)"_s;
    QTest::newRow("soundfont file missing")
        << QStringList { missing } << installed << u"サウンドフォントがありません: "_s + missing;
    QTest::newRow("file that is not a soundfont")
        << QStringList { notSoundfont } << installed
        << u"サウンドフォントではありません: "_s + notSoundfont;
    QTest::newRow("no audio server") << sound::systemSoundfonts() << installed
                                     << u"音声の出力先がありません (PulseAudio に接続できません)"_s;
}

void SoundFailuresTest::silent()
{
    QFETCH(QStringList, soundfonts);
    QFETCH(QByteArray, fluidSynth);
    QFETCH(QString, reason);

    qputenv("PULSE_SERVER", QFile::encodeName(u"unix:"_s + m_dir.filePath(u"no-server"_s)));
    auto *live = new sound::LiveSound([soundfonts] { return soundfonts; }, fluidSynth);
    FormFixture window { std::unique_ptr<sound::SoundOutput>(live) };
    QVERIFY(window.showActive());
    live->start();
    QTRY_VERIFY(!live->silenceReason().isEmpty());
    QCOMPARE(live->silenceReason(), reason);
    checkWindowGoesOn(window, reason);
}

void SoundFailuresTest::serverKilledWhilePlaying()
{
    const QString pulseaudio = QStandardPaths::findExecutable(u"pulseaudio"_s);
    QVERIFY2(!pulseaudio.isEmpty(), "pulseaudio must be installed for this test");
    const QString socket = m_dir.filePath(u"native"_s);
    QProcess server;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"PULSE_RUNTIME_PATH"_s, m_dir.filePath(u"pulse"_s));
    server.setProcessEnvironment(environment);
    server.start(pulseaudio,
        { u"-n"_s, u"--daemonize=no"_s, u"--exit-idle-time=-1"_s, u"-L"_s,
            u"module-null-sink sink_name=null"_s, u"-L"_s,
            u"module-native-protocol-unix socket="_s + socket + u" auth-anonymous=1"_s });
    QVERIFY(server.waitForStarted());
    QTRY_VERIFY(QFile::exists(socket));
    qputenv("PULSE_SERVER", QFile::encodeName(u"unix:"_s + socket));

    auto *live = new sound::LiveSound;
    FormFixture window { std::unique_ptr<sound::SoundOutput>(live) };
    QVERIFY(window.showActive());
    live->start();
    QTRY_VERIFY(live->isReady());
    QVERIFY(!window.control<QAction>(u"noSound1"_s)->isVisible());

    window.memo()->loadText(u" ド(４:ふ)-- レ(４:す)-- ミ(５:ふ)-- ソ(６:ふ)-- ド(７:ふ)--"_s);
    window.memo()->setModified(false);
    window.trigger("play1");
    QTest::qWait(100);
    server.kill();
    QVERIFY(server.waitForFinished());
    const QString reason = u"音声の出力が止まりました (サーバーとの接続が切れました)"_s;
    QTRY_COMPARE_WITH_TIMEOUT(live->silenceReason(), reason, 5000);
    QCOMPARE(window.prompts->log, QStringList());
    window.trigger("stop1");
    checkWindowGoesOn(window, reason);
}

void SoundFailuresTest::checkWindowGoesOn(FormFixture &window, const QString &reason)
{
    QAction *noSound = window.control<QAction>(u"noSound1"_s);
    QVERIFY(noSound->isVisible());
    QCOMPARE(noSound->text(), u"音が出ません: "_s + reason);

    window.memo()->clearLines();
    window.clickCell(4, 1);
    window.clickCell(4, 2);
    QCOMPARE(window.memo()->line(0), u" ド(４:ふ) レ(４:す)"_s);
    QCOMPARE(window.prompts->log, QStringList());
    window.trigger("play1");
    QCOMPARE(window.prompts->log.size(), 1);
    QVERIFY(window.prompts->log[0].endsWith(u"|音が出ません: "_s + reason));
    window.memo()->setModified(false);
}

QTEST_MAIN(SoundFailuresTest)
#include "tst_soundfailures.moc"
