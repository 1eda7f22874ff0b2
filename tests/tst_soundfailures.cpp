// The program without sound: no FluidSynth library, a library without FluidSynth's functions, no
// libpulse, no soundfont, a file that is not one, no audio server, and the server killed while a
// score plays. In each the window goes on, notes are still entered, the 再生 menu's first item says
// why, and asking to play shows it once. And a server that stalls or goes away and comes back: the
// sound comes back with it, and 停止 still stops.
#include "sound/livesound.h"
#include "sound/soundfont.h"
#include "sound/synth.h"
#include "tests/support/formfixture.h"
#include "tests/support/soundserver.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

// The main window with its live sound.
struct LiveWindow {
    sound::LiveSound *live = new sound::LiveSound;
    FormFixture window { std::unique_ptr<sound::SoundOutput>(live) };

    // Shows the window and loads its sound; false when either does not come.
    bool start()
    {
        if (!window.showActive())
            return false;
        live->start();
        return QTest::qWaitFor([this] { return live->isReady(); }, 5000);
    }
};

bool allSilent(const QList<qint16> &samples)
{
    return std::all_of(samples.begin(), samples.end(), [](qint16 sample) { return sample == 0; });
}

// The first frames a recording may take from before it started: 20 ms.
constexpr qsizetype recorderLeadFrames = 882;

const QString longScore
    = u" ド(４:ふ)---- レ(４:す)---- ミ(５:ふ)---- ソ(６:ふ)---- ド(７:ふ)----"_s;

} // namespace

class SoundFailuresTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void silent_data();
    void silent();
    void serverKilledWhilePlaying();
    void stopStopsAfterTheServerStalled();
    void soundComesBackWithTheServer();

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
    // How the cause that follows on the reason's second line ends; empty where the program itself
    // found the fault and there is no second line.
    QTest::addColumn<QString>("cause");

    const QString notSoundfont = m_dir.filePath(u"notes.sf2"_s);
    const QString missing = m_dir.filePath(u"missing.sf2"_s);
    const QByteArray installed = sound::Synth::installedFluidSynth;
    const QString missingLibrary = m_dir.filePath(u"libfluidsynth.so.3"_s);
    QTest::newRow("FluidSynth library missing")
        << sound::systemSoundfonts() << QFile::encodeName(missingLibrary)
        << u"FluidSynth がありません (libfluidsynth3)"_s
        << missingLibrary + u": cannot open shared object file: No such file or directory"_s;
    // The C library loads, but holds none of FluidSynth's functions.
    QTest::newRow("library without FluidSynth's functions")
        << sound::systemSoundfonts() << QByteArray("libc.so.6")
        << u"FluidSynth の関数がありません: new_fluid_settings"_s
        << u"libc.so.6: undefined symbol: new_fluid_settings"_s;
    QTest::newRow("no soundfont installed")
        << QStringList() << installed << u"サウンドフォントがありません (fluid-soundfont-gm)"_s
        << QString();
    QTest::newRow("soundfont file missing")
        << QStringList { missing } << installed << u"サウンドフォントがありません: "_s + missing
        << QString();
    QTest::newRow("file that is not a soundfont")
        << QStringList { notSoundfont } << installed
        << u"サウンドフォントではありません: "_s + notSoundfont << QString();
    QTest::newRow("no audio server")
        << sound::systemSoundfonts() << installed
        << u"音声の出力先がありません (PulseAudio に接続できません)"_s << u"Connection refused"_s;
}

void SoundFailuresTest::silent()
{
    QFETCH(QStringList, soundfonts);
    QFETCH(QByteArray, fluidSynth);
    QFETCH(QString, reason);
    QFETCH(QString, cause);

    qputenv("PULSE_SERVER", QFile::encodeName(u"unix:"_s + m_dir.filePath(u"no-server"_s)));
    auto *live = new sound::LiveSound([soundfonts] { return soundfonts; }, fluidSynth);
    FormFixture window { std::unique_ptr<sound::SoundOutput>(live) };
    QVERIFY(window.showActive());
    live->start();
    QTRY_VERIFY(!live->silenceReason().isEmpty());
    // The program's sentence, then the cause in the words of what failed.
    const QString shown = live->silenceReason();
    QCOMPARE(shown.section(u'\n', 0, 0), reason);
    const QString causeShown = shown.section(u'\n', 1);
    QVERIFY2(cause.isEmpty() ? causeShown.isEmpty() : causeShown.endsWith(cause),
        qPrintable(causeShown));
    checkWindowGoesOn(window, shown);
}

void SoundFailuresTest::serverKilledWhilePlaying()
{
    SoundServer server(m_dir.filePath(u"killed"_s));
    QVERIFY2(server.start(), "pulseaudio must be installed and start for this test");
    LiveWindow sounding;
    QVERIFY(sounding.start());
    FormFixture &window = sounding.window;
    sound::LiveSound *live = sounding.live;
    QVERIFY(!window.control<QAction>(u"noSound1"_s)->isVisible());

    window.memo()->loadText(u" ド(４:ふ)-- レ(４:す)-- ミ(５:ふ)-- ソ(６:ふ)-- ド(７:ふ)--"_s);
    window.memo()->setModified(false);
    window.trigger("play1");
    QTest::qWait(100);
    server.stop();
    const QString reason
        = u"音声の出力が止まりました (サーバーとの接続が切れました)\nConnection terminated"_s;
    QTRY_COMPARE_WITH_TIMEOUT(live->silenceReason(), reason, 5000);
    QCOMPARE(window.prompts->log, QStringList());
    // Playback ended with the sound: no note stays marked as playing.
    QVERIFY(window.memo()->extraSelections().isEmpty());
    window.trigger("stop1");
    checkWindowGoesOn(window, reason);
}

// A server stopped for a second while a score plays: the menu says so while it lasts and clears
// once the server answers again, 停止 silences the score, and a click after it is heard.
void SoundFailuresTest::stopStopsAfterTheServerStalled()
{
    SoundServer server(m_dir.filePath(u"stalled"_s));
    QVERIFY2(server.start(), "pulseaudio must be installed and start for this test");
    LiveWindow sounding;
    QVERIFY(sounding.start());
    FormFixture &window = sounding.window;
    sound::LiveSound *live = sounding.live;

    window.memo()->loadText(longScore);
    window.memo()->setModified(false);
    window.trigger("play1");
    QTest::qWait(300);
    server.pause();
    QTRY_COMPARE_WITH_TIMEOUT(
        live->silenceReason(), u"音声の出力が止まりました (サーバーが応答しません)"_s, 3000);
    QTest::qWait(500);
    server.resume();
    window.trigger("stop1");
    QTRY_VERIFY_WITH_TIMEOUT(live->silenceReason().isEmpty(), 3000);
    QVERIFY(!window.control<QAction>(u"noSound1"_s)->isVisible());
    QTest::qWait(100);
    // The recorder's first fragment may still hold what the monitor had before it connected.
    QVERIFY2(allSilent(server.record(600).sliced(recorderLeadFrames)),
        "the score went on sounding after 停止");
    window.memo()->moveCursor(QTextCursor::End);
    window.clickCell(4, 1);
    QVERIFY2(!allSilent(server.record(400)), "a click after the stall was not heard");
    window.memo()->setModified(false);
}

// The server goes away and a new one starts: the next sound after a few seconds finds it, the
// menu's reason goes, and clicks are heard again, with no restart of the program.
void SoundFailuresTest::soundComesBackWithTheServer()
{
    const QString dir = m_dir.filePath(u"restarted"_s);
    std::unique_ptr<SoundServer> server = std::make_unique<SoundServer>(dir);
    QVERIFY2(server->start(), "pulseaudio must be installed and start for this test");
    LiveWindow sounding;
    QVERIFY(sounding.start());
    FormFixture &window = sounding.window;
    sound::LiveSound *live = sounding.live;

    server.reset();
    QTRY_COMPARE_WITH_TIMEOUT(live->silenceReason(),
        u"音声の出力が止まりました (サーバーとの接続が切れました)\nConnection terminated"_s, 5000);
    server = std::make_unique<SoundServer>(dir);
    QVERIFY(server->start());
    // A try at most every few seconds, each started by a sound.
    QDeadlineTimer until(10000);
    while (!live->silenceReason().isEmpty() && !until.hasExpired()) {
        window.clickCell(4, 1);
        QTest::qWait(200);
    }
    QCOMPARE(live->silenceReason(), QString());
    QVERIFY(!window.control<QAction>(u"noSound1"_s)->isVisible());
    QTest::qWait(600);
    window.clickCell(4, 2);
    QVERIFY2(!allSilent(server->record(400)), "a click after the server came back was not heard");
    window.memo()->setModified(false);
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
