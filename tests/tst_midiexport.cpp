// The MIDI export as real readers see it: mido reads back its tempo, program, pitches and tick
// lengths, and FluidSynth plays it without a complaint.
#include "export/midifile.h"
#include "import/midireader.h"
#include "tests/support/midireading.h"

#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString soundFont = u"/usr/share/sounds/sf2/FluidR3_GM.sf2"_s;

// Opening with WriteOnly replaces whatever an earlier row left at the same path. The result is
// true only when every byte was written and flushed, so a short write fails the test before any
// reader sees a partial file.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// The score exported at tempo 100 in C into `path` and read back by mido; empty, with the
// reason in *error, when that failed.
QJsonObject exportedAndRead(const QString &path, const QString &score, QString *error)
{
    // The last argument is the harmonica key in semitones, as harmonicaKeySetsTheSoundingPitch
    // shows; 0 keeps the C pitches. Tempo 100 is why readByMido expects 600000 microseconds a
    // quarter.
    if (!writeBytes(path, exports::scoreAsMidi(score, 100, 0))) {
        *error = u"cannot write "_s + path;
        return {};
    }
    return midireading::readWithMido(path, error);
}

} // namespace

// Every test writes into the same m_path, so each row's file replaces the one before it.
class TestMidiExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void readByMido_data();
    void readByMido();
    void museScoreReadsIt_data();
    void museScoreReadsIt();
    void harmonicaKeySetsTheSoundingPitch_data();
    void harmonicaKeySetsTheSoundingPitch();
    void tempoIsWritten_data();
    void tempoIsWritten();
    void emptyScoreBytes();
    void restsLetTimePass_data();
    void restsLetTimePass();
    void fluidSynthPlaysIt();
    void titleAndTimeAreWritten_data();
    void titleAndTimeAreWritten();

private:
    // Holds every file the tests write. QTemporaryDir removes the directory with its contents when
    // the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_path;
};

void TestMidiExport::initTestCase()
{
    // A failure in initTestCase stops the whole run, so no test can write into an invalid
    // directory.
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath(u"score.mid"_s);
}

void TestMidiExport::readByMido_data()
{
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("notes"); // pitch:start+length in ticks
    // At 480 ticks a quarter, a note with no dash is 480 ticks long, so the second note starts at
    // 480.
    QTest::newRow("no mark is a quarter") << u" ド(４:ふ) レ(４:す)"_s << u"72:0+480 74:480+480"_s;
    // Each dash is an eighth, or 240 ticks: "-" gives 240, "--" 480, "---" 720. The starts are the
    // running sums 0, 240, 720, 1440 and 2400.
    QTest::newRow("every mark length")
        << u" ド(１:ふ)- レ(１:す)-- ミ(２:ふ)--- ソ(３:ふ)---- シ(３:す)--------"_s
        << u"60:0+240 62:240+480 64:720+720 67:1440+960 71:2400+1920"_s;
    // Hole 1 blow gives the lowest pitch, 60, and hole 10 blow the highest, 96.
    QTest::newRow("major chart's highest and lowest")
        << u" ド(１:ふ) ラ(10:す) ド(10:ふ)"_s << u"60:0+480 93:480+480 96:960+480"_s;
    // The mode line adds no note and no time, so the first minor note starts at tick 0.
    QTest::newRow("minor chart after a mode line")
        << u"=== Minor ===\n ﾐb(２:ふ) ﾗb(６:す)-"_s << u"63:0+480 80:480+240"_s;
    // The B and O marks give pitches a semitone off the plain hole: レb is 61 and レ# is 63.
    QTest::newRow("bends and overs")
        << u" レb(１:すB) ﾗb(６:すB) ドb(10:ふB) レ#(１:すO) ド#(７:ふO)"_s
        << u"61:0+480 80:480+480 95:960+480 63:1440+480 85:1920+480"_s;
    // CRLF line ends and text-only lines yield no note and take no time.
    QTest::newRow("lines without notes are left out")
        << u"B : Blow & Draw Bend による半音下げ\r\n\r\nメモ\r\n ソ(６:ふ)"_s << u"79:0+480"_s;
    // Equal pitches next to each other stay two note events and are not merged into one longer
    // note.
    QTest::newRow("same pitch twice is two notes")
        << u" ソ(３:ふ) ソ(２:す)"_s << u"67:0+480 67:480+480"_s;
    // An empty score still has to give a type 1 file with the tempo and program checked below.
    QTest::newRow("empty score") << u""_s << u""_s;
}

void TestMidiExport::readByMido()
{
    QFETCH(QString, score);
    QFETCH(QString, notes);
    if (!midireading::midoAvailable())
        QSKIP("needs /usr/bin/python3 with python3-mido");
    QString error;
    const QJsonObject reading = exportedAndRead(m_path, score, &error);
    QVERIFY2(!reading.isEmpty(), qPrintable(error));
    // Type 1 means separate tempo and harmonica tracks, as the bytes in emptyScoreBytes show.
    QCOMPARE(reading.value(u"type"_s).toInt(), 1);
    QCOMPARE(reading.value(u"ticks_per_beat"_s).toInt(), 480);
    // 60,000,000 microseconds divided by 100 quarter notes a minute is 600000, and exactly one
    // tempo event is expected.
    QCOMPARE(reading.value(u"tempos"_s).toArray(), QJsonArray { 600000 });
    // Exactly one program change, with program 22; emptyScoreBytes expects the same value as the
    // byte 16 hex after c0.
    QCOMPARE(reading.value(u"programs"_s).toArray(), QJsonArray { 22 });
    QCOMPARE(midireading::notesOf(reading), notes);
}

void TestMidiExport::restsLetTimePass_data()
{
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("notes"); // pitch:start+length in ticks
    QTest::addColumn<int>("end"); // the end of the last track, in ticks
    // ド- lasts 240 ticks and 休-- skips 480, so レ starts at 720 and ends at 1200, the end of the
    // track.
    QTest::newRow("rest between notes")
        << u" ド(４:ふ)- 休-- レ(４:す)"_s << u"72:0+240 74:720+480"_s << 1200;
    // The leading 休- puts the first note at 240, ending at 720. Rests of 480 and 720 move レ to
    // 1920, and レ- ends at 2160. 休---- adds 960, so ミ starts at 3120 and ends at 3600.
    QTest::newRow("rests of every length")
        << u" 休- ド(４:ふ) 休-- 休--- レ(４:す)- 休---- ミ(５:ふ)"_s
        << u"72:240+480 74:1920+240 76:3120+480"_s << 3600;
    // The trailing 休-------- adds 1920 ticks after the note's end at 480, so the track ends at
    // 2400 with no note there.
    QTest::newRow("rest at the end") << u" ド(４:ふ) 休--------"_s << u"72:0+480"_s << 2400;
    // Rests alone give no notes, but the track still lasts 480 + 960 = 1440 ticks.
    QTest::newRow("rests alone") << u" 休-- 休----"_s << u""_s << 1440;
    // Neither the bare 休 nor 休み-- adds time: the end of 960 is just the two quarters.
    QTest::newRow("休 that is text takes no time")
        << u" ド(４:ふ) 休 休み-- レ(４:す)"_s << u"72:0+480 74:480+480"_s << 960;
}

void TestMidiExport::restsLetTimePass()
{
    QFETCH(QString, score);
    QFETCH(QString, notes);
    QFETCH(int, end);
    if (!midireading::midoAvailable())
        QSKIP("needs /usr/bin/python3 with python3-mido");
    QString error;
    const QJsonObject reading = exportedAndRead(m_path, score, &error);
    QVERIFY2(!reading.isEmpty(), qPrintable(error));
    QCOMPARE(midireading::notesOf(reading), notes);
    // Only the end of the track shows a trailing rest, because a rest writes no note.
    QCOMPARE(reading.value(u"end"_s).toInt(), end);
}

// Reuses readByMido's rows, so the MuseScore round trip covers the same scores.
void TestMidiExport::museScoreReadsIt_data()
{
    readByMido_data();
}

// MuseScore 3 imports the file headless and writes it out again as MIDI, where mido finds the same
// notes. MuseScore ends each note one tick before its end, and its import may lengthen the last
// note of a file (an eighth at the very end comes back a quarter), so the last length is left out.
void TestMidiExport::museScoreReadsIt()
{
    QFETCH(QString, score);
    QFETCH(QString, notes);
    if (QStandardPaths::findExecutable(u"mscore3"_s).isEmpty() || !midireading::midoAvailable())
        QSKIP("needs MuseScore 3 (musescore3) and /usr/bin/python3 with python3-mido");
    QVERIFY(writeBytes(m_path, exports::scoreAsMidi(score, 100, 0)));
    // Removing back.mid first means a file left by an earlier row cannot pass the existence check
    // below.
    const QString back = m_dir.filePath(u"back.mid"_s);
    QFile::remove(back);
    QProcess museScore;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets MuseScore run with no display.
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    museScore.setProcessEnvironment(environment);
    museScore.start(u"mscore3"_s, { u"-o"_s, back, m_path });
    // Waits at most two minutes; a hang fails the row.
    QVERIFY(museScore.waitForFinished(120000));
    QVERIFY2(museScore.exitCode() == 0 && QFile::exists(back),
        museScore.readAllStandardError().constData());
    QString error;
    const QJsonObject reading = midireading::readWithMido(back, &error);
    QVERIFY2(!reading.isEmpty(), qPrintable(error));
    // The 480-tick resolution must survive the round trip so that the tick numbers compare
    // directly.
    QCOMPARE(reading.value(u"ticks_per_beat"_s).toInt(), 480);
    QStringList expected;
    // Each expected length loses one tick: "72:0+480" becomes "72:0+479". left(plus + 1) keeps
    // "72:0+".
    for (const QString &note : notes.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype plus = note.indexOf(u'+');
        expected << note.left(plus + 1) + QString::number(note.mid(plus + 1).toInt() - 1);
    }
    QStringList read = midireading::notesOf(reading).split(u' ', Qt::SkipEmptyParts);
    // The counts are compared before any truncation, so a missing or extra note still fails.
    QCOMPARE(read.size(), expected.size());
    // The empty-score row has no notes, and last() on an empty list is not allowed.
    if (!read.isEmpty()) {
        // Cutting at '+' keeps only "pitch:start" for the last note on both sides.
        read.last().truncate(read.last().indexOf(u'+'));
        expected.last().truncate(expected.last().indexOf(u'+'));
    }
    QCOMPARE(read, expected);
}

void TestMidiExport::harmonicaKeySetsTheSoundingPitch_data()
{
    QTest::addColumn<int>("semitones");
    QTest::addColumn<QString>("notes"); // pitch:start+length in ticks
    // Hole 4 blow and hole 4 draw bent: C5 and D flat 5 on a harmonica in C.
    QTest::newRow("C") << 0 << "72:0+480 73:480+960";
    // Every pitch moves down by 5: 72 and 73 become 67 and 68.
    QTest::newRow("G, five below") << -5 << "67:0+480 68:480+960";
    // Every pitch moves up by 6: 78 and 79.
    QTest::newRow("F sharp, six above") << 6 << "78:0+480 79:480+960";
}

void TestMidiExport::harmonicaKeySetsTheSoundingPitch()
{
    QFETCH(int, semitones);
    QFETCH(QString, notes);
    if (!midireading::midoAvailable())
        QSKIP("needs /usr/bin/python3 with python3-mido");
    // The four dashes make the bent note four eighths long, which is the 960 ticks in every row.
    QVERIFY(
        writeBytes(m_path, exports::scoreAsMidi(u" ド(４:ふ) レb(４:すB)----"_s, 100, semitones)));
    QString error;
    const QJsonObject reading = midireading::readWithMido(m_path, &error);
    QVERIFY2(!reading.isEmpty(), qPrintable(error));
    QCOMPARE(midireading::notesOf(reading), notes);
}

void TestMidiExport::tempoIsWritten_data()
{
    QTest::addColumn<int>("quarterNotesPerMinute");
    QTest::addColumn<int>("microsecondsPerQuarter");
    // 60,000,000 divided by 60 is 1000000.
    QTest::newRow("60") << 60 << 1000000;
    QTest::newRow("120") << 120 << 500000;
    // 60,000,000 divided by 7 is 8571428.57…; the expected 8571428 means the fraction is dropped.
    QTest::newRow("7 does not divide a minute") << 7 << 8571428;
    QTest::newRow("240") << 240 << 250000;
}

void TestMidiExport::tempoIsWritten()
{
    QFETCH(int, quarterNotesPerMinute);
    QFETCH(int, microsecondsPerQuarter);
    if (!midireading::midoAvailable())
        QSKIP("needs /usr/bin/python3 with python3-mido");
    QVERIFY(writeBytes(m_path, exports::scoreAsMidi(u" ド(４:ふ)"_s, quarterNotesPerMinute, 0)));
    QString error;
    const QJsonObject reading = midireading::readWithMido(m_path, &error);
    QVERIFY2(!reading.isEmpty(), qPrintable(error));
    // Exactly one tempo event is expected, at the requested rate.
    QCOMPARE(reading.value(u"tempos"_s).toArray(), QJsonArray { microsecondsPerQuarter });
}

// The whole file of an empty score, byte for byte: the header, the tempo track and a harmonica
// track with its name and program and no note.
void TestMidiExport::emptyScoreBytes()
{
    // 0x01e0 is 480 ticks a quarter, and 0927c0 is 600000, the tempo for 100. Each track's length
    // field counts every byte after it: 4 for the name event's start, 9 for "Harmonica", 3 for the
    // program change and 4 for the end of the track make 0x14 = 20. A new event or name therefore
    // changes these lengths.
    QCOMPARE(exports::scoreAsMidi(u""_s, 100, 0),
        QByteArray::fromHex("4d546864 00000006 0001 0002 01e0"
                            "4d54726b 00000013 00ff510309 27c0 00ff580404021808 00ff2f00"
                            "4d54726b 00000014 00ff0309"
            + QByteArray("Harmonica").toHex() + "00c016 00ff2f00"));
}

void TestMidiExport::fluidSynthPlaysIt()
{
    // The sound font path is fixed, so without that package the test is skipped rather than
    // failed.
    if (QStandardPaths::findExecutable(u"fluidsynth"_s).isEmpty() || !QFile::exists(soundFont))
        QSKIP("needs fluidsynth and fluid-soundfont-gm");
    // The score mixes a bend, an overblow and hole 10 draw across two lines, so the synthesizer
    // meets each kind of note.
    QVERIFY(writeBytes(m_path,
        exports::scoreAsMidi(
            u" ド(４:ふ)- レb(４:すB)---- ラ#(６:すO)\r\n ラ(10:す)--"_s, 100, 0)));
    const QString wave = m_dir.filePath(u"score.wav"_s);
    QProcess synth;
    // Renders straight to a file at 44100 Hz, with no interactive shell and no MIDI input to wait
    // for.
    synth.start(u"fluidsynth"_s,
        { u"-n"_s, u"-i"_s, u"-q"_s, u"-F"_s, wave, u"-r"_s, u"44100"_s, soundFont, m_path });
    QVERIFY(synth.waitForFinished(60000));
    // Both streams are joined, since a complaint may come on either one.
    const QString complaints = QString::fromLocal8Bit(synth.readAllStandardError())
        + QString::fromLocal8Bit(synth.readAllStandardOutput());
    QCOMPARE(synth.exitCode(), 0);
    // Any "error" or "warning" in any case fails the test, and the whole text is printed.
    QVERIFY2(!complaints.contains(u"error"_s, Qt::CaseInsensitive)
            && !complaints.contains(u"warning"_s, Qt::CaseInsensitive),
        qPrintable(complaints));
    // 1.5 s of notes at 100 quarter notes a minute, and the release after the last one: 16-bit
    // stereo at 44.1 kHz.
    QVERIFY2(QFile(wave).size() > 44100 * 4 * 2, qPrintable(QString::number(QFile(wave).size())));
}

// An imported tune's title names the first track, where readers look for a title, and its time
// signature is the file's.
void TestMidiExport::titleAndTimeAreWritten_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("beats");
    QTest::addColumn<int>("beatType");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("time");
    QTest::newRow("a band's tune")
        << u"Brassed Up"_s << 4 << 4 << QStringList { u"Brassed Up"_s, u"Harmonica"_s } << u"4/4"_s;
    QTest::newRow("a jig in Japanese")
        << u"さくら さくら"_s << 6 << 8 << QStringList { u"さくら さくら"_s, u"Harmonica"_s }
        << u"6/8"_s;
    // With no title, only the harmonica track carries a name.
    QTest::newRow("no title") << QString() << 3 << 4 << QStringList { u"Harmonica"_s } << u"3/4"_s;
    // A MIDI time signature stores its denominator as a power of two, so a 6 cannot be written and
    // the file says 4/4.
    QTest::newRow("a beat of no power of two")
        << u"T"_s << 5 << 6 << QStringList { u"T"_s, u"Harmonica"_s } << u"4/4"_s;
}

void TestMidiExport::titleAndTimeAreWritten()
{
    QFETCH(QString, title);
    QFETCH(int, beats);
    QFETCH(int, beatType);
    // The title and the beats and beat type follow the usual tempo and key arguments.
    const QByteArray bytes
        = exports::scoreAsMidi(u" ド(４:ふ)"_s, 100, 0, title, { beats, beatType });
    // The project's own reader runs first, so the title round trip is checked even where mido is
    // missing.
    const imports::ImportReading reading = imports::readMidi(bytes);
    QCOMPARE(reading.error, QString());
    QCOMPARE(reading.tune.title, title);
    // Skipping here comes after the checks that need only the in-process reader.
    if (!midireading::midoAvailable())
        QSKIP("needs /usr/bin/python3 with python3-mido");
    QVERIFY(writeBytes(m_path, bytes));
    QString error;
    const QJsonObject mido = midireading::readWithMido(m_path, &error);
    QVERIFY2(!mido.isEmpty(), qPrintable(error));
    QStringList names;
    // mido gives text as Latin-1; the file holds UTF-8, as notation programs write it.
    for (const QJsonValue &name : mido.value(u"names"_s).toArray())
        names << QString::fromUtf8(name.toString().toLatin1());
    QTEST(names, "names");
    // Only the first time signature is checked. On an empty list, at() gives an undefined value,
    // and the comparison then fails without a crash.
    const QJsonArray time = mido.value(u"times"_s).toArray().at(0).toArray();
    QTEST(QString(QString::number(time.at(0).toInt()) + u'/' + QString::number(time.at(1).toInt())),
        "time");
}

QTEST_GUILESS_MAIN(TestMidiExport)
#include "tst_midiexport.moc"
