// The MusicXML reader on scores written by MuseScore 3 (as .musicxml and .mxl, checked against
// MuseScore's own MIDI of the same score), on hand-written scores for each element it follows,
// and on bad files: entities, broken XML, archives that are not scores or unpack too large.
#include "import/melodyline.h"
#include "import/midireader.h"
#include "import/musicxmlreader.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString python = u"/usr/bin/python3"_s;

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Ticks as 480ths of a quarter note, whatever the file's divisions.
qint64 in480ths(qint64 ticks, int ticksPerQuarter)
{
    return ticks * 480 / ticksPerQuarter;
}

// Each melody as "part name: pitch:start-end ..." in 480ths, joined by " | ".
QString describe(const imports::ImportedTune &tune)
{
    QStringList melodies;
    for (const imports::ImportedMelody &melody : tune.melodies) {
        QString text = QString::number(melody.track) + u' ' + melody.name + u':';
        for (const imports::ImportedNote &note : melody.notes)
            text += u' ' + QString::number(note.pitch) + u':'
                + QString::number(in480ths(note.start, tune.ticksPerQuarter)) + u'-'
                + QString::number(in480ths(note.end, tune.ticksPerQuarter));
        melodies << text;
    }
    return melodies.join(u" | "_s);
}

QString describeSignatures(const imports::ImportedTune &tune)
{
    QStringList texts;
    for (const imports::TimeSignature &signature : tune.timeSignatures)
        texts << QString::number(signature.beats) + u'/' + QString::number(signature.beatType)
                + u'@' + QString::number(in480ths(signature.tick, tune.ticksPerQuarter));
    return texts.join(u' ');
}

QString describe(const QList<imports::MelodyStep> &steps)
{
    QStringList texts;
    for (const imports::MelodyStep &step : steps)
        texts << (step.pitch == imports::restPitch ? u"r"_s : QString::number(step.pitch) + u'x')
                + QString::number(step.eighths) + u'@' + QString::number(step.bar);
    return texts.join(u' ');
}

QByteArray partwise(const QString &parts, const QString &body)
{
    return (uR"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE score-partwise PUBLIC "-//Recordare//DTD MusicXML 4.0 Partwise//EN" "http://www.musicxml.org/dtds/partwise.dtd">
<score-partwise version="4.0"><part-list>)"_s
        + parts + u"</part-list>"_s + body + u"</score-partwise>"_s)
        .toUtf8();
}

QString note(const QString &step, int octave, int duration, const QString &extra = {})
{
    return u"<note><pitch><step>"_s + step + u"</step><octave>"_s + QString::number(octave)
        + u"</octave></pitch><duration>"_s + QString::number(duration) + u"</duration>"_s + extra
        + u"</note>"_s;
}

const QString onePart = u"<score-part id=\"P1\"><part-name>Harp</part-name></score-part>"_s;

} // namespace

class TestMusicXmlImport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void readsMuseScoreScore_data();
    void readsMuseScoreScore();
    void museScoreMidiGivesTheSameMelody();
    void readsElements_data();
    void readsElements();
    void measureOfTooManyBeats();
    void refusesBadFiles_data();
    void refusesBadFiles();
    void refusesBadArchives_data();
    void refusesBadArchives();

private:
    QString convertWithMuseScore(const QString &suffix);
    QTemporaryDir m_dir;
};

void TestMusicXmlImport::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

// The little score in MuseScore's own format, written out by MuseScore as the suffix says; an
// empty path when MuseScore is missing.
QString TestMusicXmlImport::convertWithMuseScore(const QString &suffix)
{
    if (!QFile::exists(u"/usr/bin/mscore3"_s))
        return {};
    const QString path = m_dir.filePath(u"little_tune."_s + suffix);
    if (QFile::exists(path))
        return path;
    QProcess mscore;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    mscore.setProcessEnvironment(environment);
    mscore.start(u"/usr/bin/mscore3"_s,
        { u"-o"_s, path, QStringLiteral(VINTROPE_TEST_DATA "/import/little_tune.mscx") });
    mscore.waitForFinished(120000);
    return path;
}

void TestMusicXmlImport::readsMuseScoreScore_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("uncompressed") << u"musicxml"_s;
    QTest::newRow("compressed") << u"mxl"_s;
}

void TestMusicXmlImport::readsMuseScoreScore()
{
    QFETCH(QString, suffix);
    const QString path = convertWithMuseScore(suffix);
    if (path.isEmpty())
        QSKIP("needs MuseScore 3");
    const imports::ImportReading reading = imports::readMusicXml(readBytes(path));
    QCOMPARE(reading.error, QString());
    // A pickup, a rest, a chord, voice 2 left out, a tie over the bar line; the clarinet in B-flat
    // sounds a tone below its written E.
    QCOMPARE(describe(reading.tune),
        u"0 Flute: 67:0-480 60:480-960 64:1200-1440 67:1200-1440 69:1440-1920 72:1920-3840 "
        u"74:4800-5040 76:5280-6240 | 1 Clarinet: 62:480-1920"_s);
    QCOMPARE(reading.tune.title, u"Little Tune"_s);
    QCOMPARE(reading.tune.quarterNotesPerMinute, 90.0);
    QCOMPARE(describeSignatures(reading.tune), u"1/4@0 3/4@480"_s);
    const imports::MelodyLine line
        = imports::melodyLine(reading.tune, reading.tune.melodies.first());
    QCOMPARE(
        describe(line.steps), u"67x2@1 60x2@2 r1@2 67x1@2 69x2@2 72x8@3 r4@4 74x1@5 r1@5 76x4@5"_s);
    QCOMPARE(line.chordsReduced, 1);
}

// MuseScore's MIDI of the same score plays both voices of the flute on one channel, with each
// note a tick short; the melody rule makes the same line of it.
void TestMusicXmlImport::museScoreMidiGivesTheSameMelody()
{
    const QString midiPath = convertWithMuseScore(u"mid"_s);
    const QString xmlPath = convertWithMuseScore(u"musicxml"_s);
    if (midiPath.isEmpty())
        QSKIP("needs MuseScore 3");
    const imports::ImportReading midi = imports::readMidi(readBytes(midiPath));
    const imports::ImportReading xml = imports::readMusicXml(readBytes(xmlPath));
    QCOMPARE(midi.error, QString());
    QCOMPARE(midi.tune.melodies.size(), 2);
    QCOMPARE(qRound(midi.tune.quarterNotesPerMinute), qRound(xml.tune.quarterNotesPerMinute));
    QCOMPARE(describeSignatures(midi.tune), describeSignatures(xml.tune));
    for (int part = 0; part < 2; ++part)
        QCOMPARE(describe(imports::melodyLine(midi.tune, midi.tune.melodies.at(part)).steps),
            describe(imports::melodyLine(xml.tune, xml.tune.melodies.at(part)).steps));
}

void TestMusicXmlImport::readsElements_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("melodies");
    QTest::addColumn<QString>("title");
    QTest::addColumn<double>("tempo");

    const QString divisions = u"<attributes><divisions>2</divisions></attributes>"_s;
    QTest::newRow("timewise, two parts")
        << uR"(<?xml version="1.0"?><score-timewise version="3.0"><movement-title>Round</movement-title>
<part-list><score-part id="A"><part-name>Upper</part-name></score-part>
<score-part id="B"><part-name>Lower</part-name></score-part></part-list>
<measure number="1"><part id="A"><attributes><divisions>1</divisions></attributes>)"_s.toUtf8()
            + (note(u"C"_s, 5, 2)
                + u"</part><part id=\"B\"><attributes><divisions>1</divisions>"
                  u"</attributes>"_s
                + note(u"E"_s, 4, 1) + note(u"F"_s, 4, 1)
                + u"</part></measure><measure number=\"2\"><part id=\"A\">"_s + note(u"D"_s, 5, 1)
                + u"</part><part id=\"B\">"_s + note(u"G"_s, 4, 1)
                + u"</part></measure></score-timewise>"_s)
                  .toUtf8()
        << u"0 Upper: 72:0-960 74:960-1440 | 1 Lower: 64:0-480 65:480-960 67:960-1440"_s
        << u"Round"_s << 120.0;
    QTest::newRow("voice 2 after a backup is left out; a forward leaves a gap") << partwise(onePart,
        u"<part id=\"P1\"><measure>"_s + divisions + note(u"C"_s, 5, 2, u"<voice>1</voice>"_s)
            + u"<forward><duration>2</duration></forward>"_s
            + note(u"D"_s, 5, 2, u"<voice>1</voice>"_s)
            + u"<backup><duration>6</duration></backup>"_s
            + note(u"C"_s, 3, 6, u"<voice>2</voice>"_s)
            + u"</measure></part>"_s) << u"0 Harp: 72:0-480 74:960-1440"_s << u""_s
                                                                                << 120.0;
    QTest::newRow("a part with no voice 1 keeps its lowest voice") << partwise(onePart,
        u"<part id=\"P1\"><measure>"_s + divisions + note(u"A"_s, 4, 2, u"<voice>6</voice>"_s)
            + u"<backup><duration>2</duration></backup>"_s
            + note(u"A"_s, 3, 2, u"<voice>5</voice>"_s) + u"</measure></part>"_s)
                                                                   << u"0 Harp: 57:0-480"_s << u""_s
                                                                   << 120.0;
    QTest::newRow("divisions change between measures")
        << partwise(onePart,
               u"<part id=\"P1\"><measure>"_s + divisions + note(u"C"_s, 4, 1) + note(u"D"_s, 4, 3)
                   + u"</measure><measure><attributes><divisions>3</divisions></attributes>"_s
                   + note(u"E"_s, 4, 1) + note(u"F"_s, 4, 2) + u"</measure></part>"_s)
        << u"0 Harp: 60:0-240 62:240-960 64:960-1120 65:1120-1440"_s << u""_s << 120.0;
    QTest::newRow("alterations, a chord, grace, cue and unpitched notes") << partwise(onePart,
        u"<part id=\"P1\"><measure>"_s + divisions
            + u"<note><grace/><pitch><step>G</step><octave>4</octave></pitch></note>"_s
            + note(u"F"_s, 4, 2, u"<alter>1</alter>"_s)
                  .replace(u"</step>"_s, u"</step><alter>1</alter>"_s)
            + note(u"B"_s, 4, 2, u"<chord/>"_s).replace(u"</step>"_s, u"</step><alter>-1</alter>"_s)
            + u"<note><cue/><pitch><step>C</step><octave>6</octave></pitch><duration>2</duration></note>"_s
            + u"<note><unpitched><display-step>E</display-step><display-octave>4</display-octave>"
              u"</unpitched><duration>2</duration></note>"_s
            + note(u"C"_s, 4, 2)
            + u"</measure></part>"_s) << u"0 Harp: 66:0-480 70:0-480 60:1440-1920"_s
                                                                          << u""_s << 120.0;
    QTest::newRow("a tie over three notes is one note") << partwise(onePart,
        u"<part id=\"P1\"><measure>"_s + divisions + note(u"G"_s, 4, 2, u"<tie type=\"start\"/>"_s)
            + note(u"G"_s, 4, 2, u"<tie type=\"stop\"/><tie type=\"start\"/>"_s)
            + note(u"G"_s, 4, 1, u"<tie type=\"stop\"/>"_s) + note(u"G"_s, 4, 1)
            + u"</measure></part>"_s) << u"0 Harp: 67:0-1200 67:1200-1440"_s
                                                        << u""_s << 120.0;
    QTest::newRow("a transposing part sounds an octave and a fifth off its written notes")
        << partwise(onePart,
               u"<part id=\"P1\"><measure><attributes><divisions>1</divisions><transpose>"
               u"<diatonic>-4</diatonic><chromatic>-7</chromatic><octave-change>-1</octave-change>"
               u"</transpose></attributes>"_s
                   + note(u"C"_s, 5, 1) + u"</measure></part>"_s)
        << u"0 Harp: 53:0-480"_s << u""_s << 120.0;
    QTest::newRow("the earliest tempo, the work title before the movement's")
        << QByteArray(partwise(onePart,
               u"<part id=\"P1\"><measure>"_s + divisions + note(u"C"_s, 4, 2)
                   + u"<sound tempo=\"72.5\"/>"_s + note(u"D"_s, 4, 2)
                   + u"<direction><sound tempo=\"150\"/></direction>"_s + u"</measure></part>"_s)
                          .replace("<part-list>",
                              "<work><work-title>Work</work-title></work>"
                              "<movement-title>Movement</movement-title><part-list>"))
        << u"0 Harp: 60:0-480 62:480-960"_s << u"Work"_s << 72.5;
}

void TestMusicXmlImport::readsElements()
{
    QFETCH(QByteArray, bytes);
    const imports::ImportReading reading = imports::readMusicXml(bytes);
    QCOMPARE(reading.error, QString());
    QTEST(describe(reading.tune), "melodies");
    QTEST(reading.tune.title, "title");
    QTEST(reading.tune.quarterNotesPerMinute, "tempo");
}

// A measure longer than a signature's beats can count (three billion quarter notes) keeps the
// signature written, rather than one of a negative number of beats that sends the bars back.
void TestMusicXmlImport::measureOfTooManyBeats()
{
    const QString forward = u"<forward><duration>1e9</duration></forward>"_s;
    const imports::ImportReading reading = imports::readMusicXml(partwise(onePart,
        u"<part id=\"P1\"><measure><attributes><divisions>1</divisions><time><beats>4</beats>"
        u"<beat-type>4</beat-type></time></attributes>"_s
            + forward.repeated(3) + note(u"C"_s, 5, 1) + u"</measure></part>"_s));
    QCOMPARE(reading.error, QString());
    QCOMPARE(describeSignatures(reading.tune), u"4/4@0"_s);
    int bar = 1;
    for (const imports::MelodyStep &step :
        imports::melodyLine(reading.tune, reading.tune.melodies.constFirst()).steps) {
        QVERIFY(step.bar >= bar);
        bar = step.bar;
    }
}

void TestMusicXmlImport::refusesBadFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    const QString entities
        = u"実体 (<!ENTITY>) を宣言している MusicXML ファイルは読み込めません。"_s;
    const QString notMusicXml = u"MusicXML ファイルではありません。"_s;
    QTest::newRow("empty") << QByteArray() << u"ファイルが空です。"_s;
    QTest::newRow("not XML") << QByteArray("MThd\0\0\0\6", 8) << notMusicXml;
    QTest::newRow("XML of another kind") << QByteArray("<html><body/></html>") << notMusicXml;
    QTest::newRow("broken XML") << QByteArray(
        "<score-partwise>\n<part-list>\n<score-part id=\"P1\">\n</part-list>")
                                << u"MusicXML ファイルとして読めないところがあります (4 行目)。"_s;
    QTest::newRow("billion laughs") << QByteArray(R"(<?xml version="1.0"?>
<!DOCTYPE score-partwise [
<!ENTITY a "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa">
<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">
<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">
<!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">
<!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;">
<!ENTITY f "&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;">
<!ENTITY g "&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;">
]>
<score-partwise><work><work-title>&g;</work-title></work></score-partwise>)")
                                    << entities;
    QTest::newRow("external entity") << QByteArray(R"(<?xml version="1.0"?>
<!DOCTYPE score-partwise [<!ENTITY secret SYSTEM "file:///etc/passwd">]>
<score-partwise><work><work-title>&secret;</work-title></work></score-partwise>)")
                                     << entities;
    QTest::newRow("external parameter entity") << QByteArray(R"(<?xml version="1.0"?>
<!DOCTYPE score-partwise [<!ENTITY % remote SYSTEM "http://localhost:1/x.dtd"> %remote;]>
<score-partwise/>)") << entities;
    QByteArray large = partwise(onePart, {});
    large.append(imports::maximumFileSize, ' ');
    QTest::newRow("larger than 32 MiB")
        << large << u"ファイルが大きすぎます。読み込めるのは 32 MiB までです。"_s;
}

void TestMusicXmlImport::refusesBadFiles()
{
    QFETCH(QByteArray, bytes);
    const imports::ImportReading reading = imports::readMusicXml(bytes);
    QTEST(reading.error, "error");
    QVERIFY(reading.tune.melodies.isEmpty());
    QCOMPARE(reading.tune.title, QString());
}

void TestMusicXmlImport::refusesBadArchives_data()
{
    QTest::addColumn<QString>("code"); // writes the zip archive z
    QTest::addColumn<QString>("error");
    const QString container
        = uR"(z.writestr('META-INF/container.xml', '<container><rootfiles><rootfile full-path="score.xml"/></rootfiles></container>'))"_s;
    QTest::newRow("no container")
        << u"z.writestr('score.xml', '<score-partwise/>')"_s
        << u"圧縮された MusicXML ファイルの中に、楽譜の場所が書かれていません。"_s;
    QTest::newRow("rootfile missing")
        << container << u"圧縮された MusicXML ファイルの中に、書かれた場所の楽譜がありません。"_s;
    QTest::newRow("unpacks to more than 32 MiB")
        << container + u"\nz.writestr('score.xml', b' ' * (32 * 1024 * 1024 + 1))"_s
        << u"圧縮された楽譜が大きすぎます。展開して 32 MiB までのものを読み込めます。"_s;
    QTest::newRow("rootfile not MusicXML") << container + u"\nz.writestr('score.xml', '<svg/>')"_s
                                           << u"MusicXML ファイルではありません。"_s;
    QTest::newRow("archive cut short")
        << container
            + u"\nz.writestr('score.xml', '<score-partwise/>')\nz.close()\n"
              u"data = open(sys.argv[1], 'rb').read()\nopen(sys.argv[1], 'wb').write(data[:40])"_s
        << u"圧縮された MusicXML ファイル (.mxl) として開けません。"_s;
}

void TestMusicXmlImport::refusesBadArchives()
{
    QFETCH(QString, code);
    const QString path = m_dir.filePath(u"archive.mxl"_s);
    QProcess process;
    process.start(python,
        { u"-c"_s,
            u"import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"_s
                + code + u"\nif z.fp: z.close()\n"_s,
            path });
    QVERIFY(process.waitForFinished(60000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    const imports::ImportReading reading = imports::readMusicXml(readBytes(path));
    QTEST(reading.error, "error");
    QVERIFY(reading.tune.melodies.isEmpty());
}

QTEST_GUILESS_MAIN(TestMusicXmlImport)
#include "tst_musicxmlimport.moc"
