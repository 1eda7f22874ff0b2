// The MusicXML export as a real notation program reads it: MuseScore 3 opens each file headless
// and writes it out as MIDI, and the notes mido finds there, pitch, start and length, are the
// score's own notes. Ties across bar lines and the lengths that take two tied notes come back as
// one note each.
#include "export/musicxml.h"
#include "notation/scorereader.h"
#include "notation/steps.h"
#include "tests/support/midireading.h"

#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::Literals::StringLiterals;

namespace {

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// The score's notes as midireading::notesOf writes them, one after the other from tick 0, with
// the score's rests between them.
// MuseScore 3 writes each note-off one tick before the note's end, so that a note repeated on the
// same key starts again cleanly: the lengths it gives are one tick short.
QString expectedNotes(const QString &score, int ticksPerQuarter)
{
    QStringList notes;
    int start = 0;
    const notation::ScoreReading reading = notation::parseScore(score);
    notation::forEachStep(
        reading.notes, reading.rests,
        [&](qsizetype i) {
            const notation::NoteEvent &note = reading.notes[i];
            const int length = note.eighths * ticksPerQuarter / 2;
            notes << QString::number(note.pitch) + u':' + QString::number(start) + u'+'
                    + QString::number(length - 1);
            start += length;
        },
        [&](qsizetype i) { start += reading.rests[i].eighths * ticksPerQuarter / 2; });
    return notes.join(u' ');
}

// Runs MuseScore 3 headless to convert one file into another; its complaints go to *output.
bool convertWithMuseScore(const QString &from, const QString &to, QString *output)
{
    QProcess museScore;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    museScore.setProcessEnvironment(environment);
    museScore.start(u"mscore3"_s, { u"-o"_s, to, from });
    const bool finished = museScore.waitForFinished(120000);
    *output = QString::fromLocal8Bit(museScore.readAllStandardError());
    return finished && museScore.exitCode() == 0 && QFile::exists(to);
}

// What MuseScore's own MusicXML holds of each pitched note, in order: step and alter, then each
// lyric's text ("E-1 ２ふ 2"), and a direction's words as "[words]" where they stand.
QString notesAndWords(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return u"<unreadable>"_s;
    QXmlStreamReader xml(&file);
    QStringList items;
    QString note;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"note" && !note.isEmpty()) {
            items << note;
            note.clear();
        }
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"step")
            note = xml.readElementText();
        else if (xml.name() == u"alter")
            note += xml.readElementText();
        else if (xml.name() == u"octave" && !note.isEmpty() && !note.back().isDigit())
            note += u'0';
        else if (xml.name() == u"text")
            note += u' ' + xml.readElementText();
        else if (xml.name() == u"words")
            items << u'[' + xml.readElementText() + u']';
    }
    return items.join(u" | ");
}

// The measures of MuseScore's own MusicXML, each as its notes' and rests' values: the step for a
// note, "r" for a rest, then the type, a "." for a dot ("C half. r quarter | r whole").
QString measureValues(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return u"<unreadable>"_s;
    QXmlStreamReader xml(&file);
    QStringList measures;
    QStringList values;
    QString value;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"measure") {
            measures << values.join(u' ');
            values.clear();
        } else if (xml.isEndElement() && xml.name() == u"note") {
            values << value;
            value.clear();
        } else if (xml.isStartElement()) {
            if (xml.name() == u"rest")
                value = u"r"_s
                    + (xml.attributes().value(u"measure"_s) == u"yes" ? u" whole"_s : u""_s);
            else if (xml.name() == u"step")
                value = xml.readElementText();
            else if (xml.name() == u"type")
                value += u' ' + xml.readElementText();
            else if (xml.name() == u"dot")
                value += u'.';
        }
    }
    return measures.join(u" | ");
}

} // namespace

class TestMusicXmlExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void museScoreReadsTheNotes_data();
    void museScoreReadsTheNotes();
    void museScorePlaysTheHarmonicasKey_data();
    void museScorePlaysTheHarmonicasKey();
    void museScoreKeepsSpellingLyricsAndModes_data();
    void museScoreKeepsSpellingLyricsAndModes();
    void museScoreReadsTheRests_data();
    void museScoreReadsTheRests();
    void museScoreReadsTheMeter_data();
    void museScoreReadsTheMeter();

private:
    // Exports the score at tempo 100 in C and has MuseScore write it out again as MusicXML, into
    // the file it names; its complaints go to *output.
    bool writtenBackByMuseScore(
        const QString &score, QString *back, QString *output, const exports::Meter &meter = {});

    QTemporaryDir m_dir;
};

bool TestMusicXmlExport::writtenBackByMuseScore(
    const QString &score, QString *back, QString *output, const exports::Meter &meter)
{
    const QString xml = m_dir.filePath(u"score.musicxml"_s);
    *back = m_dir.filePath(u"back.musicxml"_s);
    QFile::remove(*back);
    return writeBytes(xml, exports::scoreAsMusicXml(score, u"曲"_s, 100, 0, meter))
        && convertWithMuseScore(xml, *back, output);
}

void TestMusicXmlExport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    if (QStandardPaths::findExecutable(u"mscore3"_s).isEmpty())
        QSKIP("needs MuseScore 3 (musescore3)");
    if (!midireading::midoAvailable())
        QSKIP("needs /usr/bin/python3 with python3-mido");
}

void TestMusicXmlExport::museScoreReadsTheNotes_data()
{
    QTest::addColumn<QString>("score");
    QTest::newRow("major chart, every hole")
        << u" ド(１:ふ) レ(１:す) ミ(２:ふ) ソ(２:す) ソ(３:ふ)\r\n シ(３:す) ド(４:ふ) "
           u"レ(４:す) ミ(５:ふ) ﾌｧ(５:す)\r\n ソ(６:ふ) ラ(６:す) ド(７:ふ) シ(７:す) "
           u"ミ(８:ふ)\r\n"
           u" レ(８:す) ソ(９:ふ) ﾌｧ(９:す) ド(10:ふ) ラ(10:す)"_s;
    QTest::newRow("minor chart after a mode line")
        << u"=== Minor ===\r\n ド(１:ふ) ﾐb(２:ふ) ﾗb(６:す) ﾐb(８:ふ) ﾗb(10:す)"_s;
    QTest::newRow("bend chart")
        << u" レb(１:すB) ソb(２:すB) シb(３:すB) レb(４:すB) ﾌｧb(５:すB)\r\n ラb(６:すB) "
           u"ドb(７:ふB) ミb(８:ふB) ソb(９:ふB) ドb(10:ふB)"_s;
    QTest::newRow("over chart") << u" レ#(１:すO) レ#(４:すO) ﾌｧ#(５:すO) ラ#(６:すO) "
                                   u"ド#(７:ふO)\r\n ソ#(９:ふO)"_s;
    QTest::newRow("every length from one eighth to a whole")
        << u" ド(４:ふ)- ド(４:ふ)-- ド(４:ふ)--- ド(４:ふ)---- ド(４:ふ)----- "
           u"ド(４:ふ)------ ド(４:ふ)------- ド(４:ふ)--------"_s;
    QTest::newRow("ties across bar lines")
        << u" ミ(５:ふ)--- ミ(５:ふ)------ ソ(６:ふ)------------ ド(７:ふ)-"_s;
    QTest::newRow("longer than two measures") << u" ド(４:ふ)- ラ(６:す)-------------------"_s;
    QTest::newRow("lines without notes")
        << u"B : Blow & Draw Bend による半音下げ\r\nO : Over Blow & Draw による半音上げ\r\n\r\n"
           u"メモ\r\n ソ(６:ふ) ミ(５:ふ)"_s;
    QTest::newRow("sharps and flats as another spelling")
        << u" レ#(２:ふ) ﾐb(２:ふ) ド#(７:ふO) ﾚb(７:ふO)"_s;
    QTest::newRow("rests between notes") << u" ド(４:ふ)- 休- レ(４:す)-- 休---- ミ(５:ふ)"_s;
    QTest::newRow("a rest first and a rest across a bar line")
        << u" 休--- ド(４:ふ)--- 休------ ソ(６:ふ)-"_s;
    QTest::newRow("rests after a mode line")
        << u"=== Minor ===\r\n 休-- ﾐb(２:ふ)\r\n 休- ﾗb(６:す)"_s;
    QTest::newRow("休 that is text takes no time") << u" ド(４:ふ) 休 休み-- レ(４:す)"_s;
    QTest::newRow("empty score") << u""_s;
}

void TestMusicXmlExport::museScoreReadsTheNotes()
{
    QFETCH(QString, score);
    const QString xml = m_dir.filePath(u"score.musicxml"_s);
    const QString midi = m_dir.filePath(u"score.mid"_s);
    QFile::remove(midi);
    QVERIFY(writeBytes(xml, exports::scoreAsMusicXml(score, u"曲"_s, 100, 0)));
    QString output;
    QVERIFY2(convertWithMuseScore(xml, midi, &output), qPrintable(output));
    QString error;
    const QJsonObject reading = midireading::readWithMido(midi, &error);
    QVERIFY2(!reading.isEmpty(), qPrintable(error));
    QCOMPARE(midireading::notesOf(reading),
        expectedNotes(score, reading.value(u"ticks_per_beat"_s).toInt()));
    QCOMPARE(reading.value(u"tempos"_s).toArray().first().toInt(), 600000);
    QCOMPARE(reading.value(u"programs"_s).toArray().first().toInt(), 22);
}

void TestMusicXmlExport::museScorePlaysTheHarmonicasKey_data()
{
    QTest::addColumn<int>("semitones");
    QTest::newRow("G, five below") << -5;
    QTest::newRow("D, two above") << 2;
    QTest::newRow("F sharp, six above") << 6;
}

// The notes are written as the tab names them and the part transposes: MuseScore plays the holes
// as a harmonica in that key sounds them.
void TestMusicXmlExport::museScorePlaysTheHarmonicasKey()
{
    QFETCH(int, semitones);
    const QString score = u" ド(４:ふ) レb(４:すB)-- ﾌｧ#(５:すO)----"_s;
    const QString xml = m_dir.filePath(u"score.musicxml"_s);
    const QString midi = m_dir.filePath(u"score.mid"_s);
    QFile::remove(midi);
    QVERIFY(writeBytes(xml, exports::scoreAsMusicXml(score, u"曲"_s, 100, semitones)));
    QString output;
    QVERIFY2(convertWithMuseScore(xml, midi, &output), qPrintable(output));
    QString error;
    const QJsonObject reading = midireading::readWithMido(midi, &error);
    QVERIFY2(!reading.isEmpty(), qPrintable(error));
    QStringList pitches;
    for (const QJsonValue note : reading.value(u"notes"_s).toArray())
        pitches << QString::number(note.toArray().at(0).toInt());
    QCOMPARE(pitches,
        (QStringList { QString::number(72 + semitones), QString::number(73 + semitones),
            QString::number(78 + semitones) }));
}

void TestMusicXmlExport::museScoreKeepsSpellingLyricsAndModes_data()
{
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("read"); // as notesAndWords gives it
    QTest::newRow("hole and label as written, and the tab")
        << u" ド(４:ふ) レ(４:す)-- シb(３:すB) ラ#(６:すO)"_s
        << u"C0 ４ふ 4 | D0 ４す -4 | B-1 ３すB -3' | A1 ６すO 6o"_s;
    QTest::newRow("spelling as the token names it")
        << u" レ#(２:ふ) ﾐb(２:ふ) ﾚb(７:ふO)"_s << u"D1 ２ふ 2 | E-1 ２ふ 2 | D-1 ７ふO -7o"_s;
    QTest::newRow("mode lines above the next note")
        << u"=== Minor ===\r\n ﾐb(２:ふ)\r\n=== Major ===\r\n メモ\r\n ミ(２:ふ)"_s
        << u"[Minor] | E-1 ２ふ 2 | [Major] | E0 ２ふ 2"_s;
    QTest::newRow("hole and label as written in other forms")
        << u" ド( 4 : ふ ) ド（４：ふ） ラ(１０:す) シｂ(３:すＢ)"_s
        << u"C0 4ふ 4 | C0 ４ふ 4 | A0 １０す -10 | B-1 ３すＢ -3'"_s;
    QTest::newRow("mode lines between LF line ends")
        << u"=== Minor ===\n ﾐb(２:ふ)\n=== Major ===\n メモ\n ミ(２:ふ)"_s
        << u"[Minor] | E-1 ２ふ 2 | [Major] | E0 ２ふ 2"_s;
    QTest::newRow("mode lines between lone CR line ends")
        << u"=== Minor ===\r ﾐb(２:ふ)\r=== Major ===\r メモ\r ミ(２:ふ)"_s
        << u"[Minor] | E-1 ２ふ 2 | [Major] | E0 ２ふ 2"_s;
    QTest::newRow("a tied note carries its lyrics once")
        << u" ソ(６:ふ)------ ソ(６:ふ)----"_s << u"G0 ６ふ 6 | G0 ６ふ 6 | G0"_s;
}

// MuseScore reads the file and writes its own MusicXML: the spelling, the two lyric lines and the
// mode directions come through.
void TestMusicXmlExport::museScoreKeepsSpellingLyricsAndModes()
{
    QFETCH(QString, score);
    QFETCH(QString, read);
    QString back;
    QString output;
    QVERIFY2(writtenBackByMuseScore(score, &back, &output), qPrintable(output));
    QCOMPARE(notesAndWords(back), read);
}

// A rest comes back as rests of its length, cut at the bar lines as a note is; the last measure
// is filled up after it.
void TestMusicXmlExport::museScoreReadsTheRests_data()
{
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("measures"); // as measureValues gives them
    QTest::newRow("half, eighth and quarter rests")
        << u" 休---- ド(４:ふ)- 休- 休--"_s << u"r half C eighth r eighth r quarter"_s;
    QTest::newRow("a rest cut at a bar line")
        << u" ド(４:ふ) 休-- レ(４:す)- 休- 休----"_s
        << u"C quarter r quarter D eighth r eighth r quarter | r quarter r half."_s;
    QTest::newRow("rest across a bar line")
        << u" ド(４:ふ)------ 休----- ミ(５:ふ)"_s
        << u"C half. r quarter | r quarter. E quarter r quarter."_s;
    QTest::newRow("rest of a whole measure and more")
        << u" 休---------- ソ(６:ふ)"_s << u"r whole | r quarter G quarter r half"_s;
    QTest::newRow("rest at the end") << u" ド(４:ふ)---- 休--"_s << u"C half r quarter r quarter"_s;
    QTest::newRow("rests alone") << u" 休-- 休--"_s << u"r quarter r quarter r half"_s;
}

void TestMusicXmlExport::museScoreReadsTheRests()
{
    QFETCH(QString, score);
    QFETCH(QString, measures);
    QString back;
    QString output;
    QVERIFY2(writtenBackByMuseScore(score, &back, &output), qPrintable(output));
    QCOMPARE(measureValues(back), measures);
}

// An imported tune's time signature: its bars as MuseScore reads them back; a meter whose bar is
// not whole eighths is written in 4/4.
void TestMusicXmlExport::museScoreReadsTheMeter_data()
{
    QTest::addColumn<int>("beats");
    QTest::addColumn<int>("beatType");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("measures");
    QTest::newRow("6/8") << 6 << 8 << u"6/8"_s
                         << u"C eighth D eighth E eighth G quarter. | C half."_s;
    QTest::newRow("3/4") << 3 << 4 << u"3/4"_s
                         << u"C eighth D eighth E eighth G quarter. | C half."_s;
    QTest::newRow("3/8") << 3 << 8 << u"3/8"_s
                         << u"C eighth D eighth E eighth | G quarter. | C quarter. | C quarter."_s;
    QTest::newRow("2/2") << 2 << 2 << u"2/2"_s
                         << u"C eighth D eighth E eighth G quarter. C quarter | C half r half"_s;
    QTest::newRow("7/16 is written in 4/4")
        << 7 << 16 << u"4/4"_s
        << u"C eighth D eighth E eighth G quarter. C quarter | C half r half"_s;
}

void TestMusicXmlExport::museScoreReadsTheMeter()
{
    QFETCH(int, beats);
    QFETCH(int, beatType);
    const QString score = u" ド(４:ふ)- レ(４:す)- ミ(５:ふ)- ソ(６:ふ)--- ド(４:ふ)------"_s;
    QString back;
    QString output;
    QVERIFY2(
        writtenBackByMuseScore(score, &back, &output, { beats, beatType }), qPrintable(output));
    QFile file(back);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(file.readAll());
    const QRegularExpressionMatch time
        = QRegularExpression(u"<beats>(\\d+)</beats>\\s*<beat-type>(\\d+)</beat-type>"_s)
              .match(xml);
    QVERIFY(time.hasMatch());
    QTEST(QString(time.captured(1) + u'/' + time.captured(2)), "time");
    QTEST(measureValues(back), "measures");
}

QTEST_GUILESS_MAIN(TestMusicXmlExport)
#include "tst_musicxmlexport.moc"
