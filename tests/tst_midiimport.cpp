// The MIDI reader on files written by other programs (mido, MuseScore 3), and on bad files.
#include "import/midireader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The interpreter path is fixed and not looked up on PATH.
const QString python = u"/usr/bin/python3"_s;

// A row's Python builds the file `m` with these helpers; the file is saved at argv[1].
const QString midoPrologue = uR"(import sys, mido
from mido import Message as N, MetaMessage as M
def track(*events):
    m.tracks.append(mido.MidiTrack(events))
)"_s;

// Exit code 0 only when this interpreter can import mido. A missing interpreter gives a negative
// code, which counts as unavailable.
bool midoAvailable()
{
    return QProcess::execute(python, { u"-c"_s, u"import mido"_s }) == 0;
}

// Checks only this fixed install path, unlike the PATH lookup in the export tests.
bool mscoreAvailable()
{
    return QFile::exists(u"/usr/bin/mscore3"_s);
}

// An unreadable file yields an empty array, which readMidi reports as an empty file.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each melody as "track/channel name: pitch:start-end ...", drums marked, joined by " | ".
QString describe(const imports::ImportedTune &tune)
{
    QStringList melodies;
    for (const imports::ImportedMelody &melody : tune.melodies) {
        // The channel is shown one higher, so channel 9 reads as 10. An unnamed melody gives text
        // such as "0/1 : 70:0-3".
        QString text = QString::number(melody.track) + u'/' + QString::number(melody.channel + 1)
            + (melody.drums ? u" drums"_s : QString()) + u' ' + melody.name + u':';
        for (const imports::ImportedNote &note : melody.notes)
            text += u' ' + QString::number(note.pitch) + u':' + QString::number(note.start) + u'-'
                + QString::number(note.end);
        melodies << text;
    }
    return melodies.join(u" | "_s);
}

QString describe(const QList<imports::TimeSignature> &signatures)
{
    QStringList texts;
    for (const imports::TimeSignature &signature : signatures)
        texts << QString::number(signature.beats) + u'/' + QString::number(signature.beatType)
                + u'@' + QString::number(signature.tick);
    return texts.join(u' ');
}

// Every note of every melody as mido's tool prints them: "pitch:start+length", by start, pitch.
QString allNotes(const imports::ImportedTune &tune)
{
    // Flattening drops the split into melodies, so only the notes themselves are compared with
    // mido's list.
    QList<imports::ImportedNote> notes;
    for (const imports::ImportedMelody &melody : tune.melodies)
        notes += melody.notes;
    // Sorts by start, then by pitch. stable_sort keeps notes with equal start and pitch in melody
    // order.
    std::stable_sort(notes.begin(), notes.end(), [](const auto &a, const auto &b) {
        return a.start != b.start ? a.start < b.start : a.pitch < b.pitch;
    });
    QStringList texts;
    for (const imports::ImportedNote &note : notes)
        texts << QString::number(note.pitch) + u':' + QString::number(note.start) + u'+'
                + QString::number(note.end - note.start);
    return texts.join(u' ');
}

QString midoNotes(const QString &path)
{
    QProcess process;
    // The script's directory comes from a compile-time string macro. The script gets the MIDI path
    // as its only argument.
    process.start(python, { QStringLiteral(VINTROPE_TEST_TOOLS "/midi_notes.py"), path });
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return u"mido failed: "_s + QString::fromUtf8(process.readAllStandardError());
    QStringList texts;
    // Output that is not a JSON object yields no notes, and so an empty string.
    const QJsonObject reading = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    for (const QJsonValue &note : reading.value(u"notes"_s).toArray()) {
        // Each note arrives as [pitch, start, length].
        const QJsonArray fields = note.toArray();
        texts << QString::number(fields.at(0).toInt()) + u':'
                + QString::number(fields.at(1).toInt()) + u'+'
                + QString::number(fields.at(2).toInt());
    }
    return texts.join(u' ');
}

} // namespace

class TestMidiImport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void readsMidoFiles_data();
    void readsMidoFiles();
    void readsMuseScoreDemosAsMidoDoes_data();
    void readsMuseScoreDemosAsMidoDoes();
    void refusesBadFiles_data();
    void refusesBadFiles();

private:
    // Holds one .mid file per row, named from the row's data tag.
    QTemporaryDir m_dir;
};

void TestMidiImport::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestMidiImport::readsMidoFiles_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("melodies");
    QTest::addColumn<int>("ticksPerQuarter");
    QTest::addColumn<double>("tempo");
    QTest::addColumn<QString>("signatures");
    QTest::addColumn<QString>("title");

    // Velocity 0 ends a note just as note_off does. The notes are 60 at 0–96 and 62 at 96–144; 64
    // starts after a 48-tick gap at 192 and ends 192 later at 384.
    QTest::newRow("type 0, running status, velocity 0 ends a note")
        << uR"(m = mido.MidiFile(type=0, ticks_per_beat=96)
track(M('track_name', name='Whistle'), N('note_on', note=60, velocity=64),
      N('note_on', note=60, velocity=0, time=96), N('note_on', note=62, velocity=64),
      N('note_on', note=62, velocity=0, time=48), N('note_on', note=64, velocity=80, time=48),
      N('note_off', note=64, time=192)))"_s
        << u"0/1 Whistle: 60:0-96 62:96-144 64:192-384"_s << 96 << 120.0 << u""_s << u"Whistle"_s;
    // Tempo 100 is expected, so the 140 set at tick 1450 is not the one reported. Channels 0 and 2
    // of one track become two melodies, 1/1 and 1/3, and channel 9 becomes a drum melody shown as
    // 10.
    QTest::newRow("type 1: tempo track names the song; channels of a track apart; drums")
        << uR"(m = mido.MidiFile(type=1, ticks_per_beat=480)
track(M('track_name', name='Song'), M('set_tempo', tempo=mido.bpm2tempo(100)),
      M('time_signature', numerator=3, denominator=4),
      M('time_signature', numerator=6, denominator=8, time=1440),
      M('set_tempo', tempo=mido.bpm2tempo(140), time=10))
track(M('track_name', name='Lead'), N('note_on', channel=2, note=72, velocity=90),
      N('note_on', channel=0, note=48, velocity=90),
      N('note_off', channel=2, note=72, time=240), N('note_off', channel=0, note=48, time=240))
track(M('track_name', name='Kit'), N('note_on', channel=9, note=36, velocity=90, time=480),
      N('note_off', channel=9, note=36, time=10)))"_s
        << u"1/1 Lead: 48:0-480 | 1/3 Lead: 72:0-240 | 2/10 drums Kit: 36:480-490"_s << 480 << 100.0
        << u"3/4@0 6/8@1440"_s << u"Song"_s;
    // 60,000,000 / 250000 gives 240 quarters a minute, though this tempo comes after the note in
    // the same track.
    QTest::newRow("one tick a quarter, a tempo late in a track")
        << uR"(m = mido.MidiFile(type=1, ticks_per_beat=1)
track(N('note_on', note=70, velocity=1), N('note_off', note=70, time=3),
      M('set_tempo', tempo=250000, time=1)))"_s
        << u"0/1 : 70:0-3"_s << 1 << 240.0 << u""_s << u""_s;
    // 32767 is the largest resolution the header allows before its top bit means SMPTE. The first
    // note_off closes the note struck at 0, at tick 200. The second 50 and the 52 are still
    // sounding, so both end at the track end, 200 + 1000 = 1200.
    QTest::newRow("most ticks a quarter; struck twice; still sounding at the track's end")
        << uR"(m = mido.MidiFile(type=1, ticks_per_beat=32767)
track(N('note_on', note=50, velocity=9), N('note_on', note=50, velocity=9, time=100),
      N('note_off', note=50, time=100), N('note_on', note=52, velocity=9),
      M('end_of_track', time=1000)))"_s
        << u"0/1 : 50:0-200 50:100-1200 52:200-1200"_s << 32767 << 120.0 << u""_s << u""_s;
    // 30 + 90 = 120: sysex, controller, pitch wheel and aftertouch events neither end nor split
    // the note.
    QTest::newRow("system exclusive and controllers between notes")
        << uR"(m = mido.MidiFile(type=1, ticks_per_beat=120)
track(N('sysex', data=[0x7E, 0x7F, 0x09, 0x01]), N('program_change', program=22),
      N('note_on', note=67, velocity=70), N('control_change', control=7, value=100, time=30),
      N('pitchwheel', pitch=100), N('aftertouch', value=3), N('note_off', note=67, time=90)))"_s
        << u"0/1 : 67:0-120"_s << 120 << 120.0 << u""_s << u""_s;
    // The latin1 decode makes mido write the raw bytes. The first track's name is in cp932 and the
    // second's in UTF-8, and both must come back as the Japanese text.
    QTest::newRow("names in Shift-JIS and in UTF-8")
        << uR"(m = mido.MidiFile(type=1, ticks_per_beat=480)
track(M('track_name', name='ふるさと'.encode('cp932').decode('latin1')))
track(M('track_name', name='メロディ'.encode('utf-8').decode('latin1')),
      N('note_on', note=60, velocity=64), N('note_off', note=60, time=480)))"_s
        << u"1/1 メロディ: 60:0-480"_s << 480 << 120.0 << u""_s << u"ふるさと"_s;
}

void TestMidiImport::readsMidoFiles()
{
    QFETCH(QString, code);
    if (!midoAvailable())
        QSKIP("needs /usr/bin/python3 with python3-mido");
    const QString path
        = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).left(20) + u".mid"_s);
    QProcess process;
    // The prologue, the row's code and a save line make one script, with the path passed as
    // argv[1].
    process.start(python, { u"-c"_s, midoPrologue + code + u"\nm.save(sys.argv[1])\n"_s, path });
    QVERIFY(process.waitForFinished(60000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());

    // Reads the file mido wrote and compares every part the row gives.
    const imports::ImportReading reading = imports::readMidi(readBytes(path));
    QCOMPARE(reading.error, QString());
    QTEST(describe(reading.tune), "melodies");
    QTEST(reading.tune.ticksPerQuarter, "ticksPerQuarter");
    QTEST(reading.tune.quarterNotesPerMinute, "tempo");
    QTEST(describe(reading.tune.timeSignatures), "signatures");
    QTEST(reading.tune.title, "title");
}

void TestMidiImport::readsMuseScoreDemosAsMidoDoes_data()
{
    QTest::addColumn<QString>("score");
    // The demos are looked up under one fixed MuseScore install directory.
    for (const char *demo : { "Fugue_1.mscx", "Unclaimed_Gift.mscx", "Reunion.mscz" })
        QTest::newRow(demo) << u"/usr/share/mscore3-3.2/demos/"_s + QString::fromLatin1(demo);
}

void TestMidiImport::readsMuseScoreDemosAsMidoDoes()
{
    QFETCH(QString, score);
    if (!mscoreAvailable() || !midoAvailable() || !QFile::exists(score))
        QSKIP("needs MuseScore 3 with its demos, and mido");
    const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".mid"_s);
    QProcess mscore;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    mscore.setProcessEnvironment(environment);
    mscore.start(u"/usr/bin/mscore3"_s, { u"-o"_s, path, score });
    QVERIFY(mscore.waitForFinished(120000));
    // Only the output file's existence is checked, not MuseScore's exit code.
    QVERIFY2(QFile::exists(path), mscore.readAllStandardError().constData());

    const imports::ImportReading reading = imports::readMidi(readBytes(path));
    QCOMPARE(reading.error, QString());
    QVERIFY(reading.tune.melodies.size() >= 1);
    // The same file read by mido must give the same pitches, starts and lengths.
    QCOMPARE(allNotes(reading.tune), midoNotes(path));
}

void TestMidiImport::refusesBadFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    // A complete header for one type 1 track at 480 ticks, reused by the rows that append a track.
    const QByteArray header = QByteArray::fromHex("4d546864 00000006 0001 0001 01e0");
    const QString truncated = u"ファイルが途中で切れています。"_s;
    const QString broken = u"MIDI ファイルとして読めないところがあります。"_s;
    // Each error is the exact message the user sees, compared character for character.
    QTest::newRow("empty") << QByteArray() << u"ファイルが空です。"_s;
    QTest::newRow("not MIDI") << QByteArray("RIFF\0\0\0\0WAVEfmt ", 16)
                              << u"MIDI ファイルではありません。"_s;
    // Ten bytes end before the header's division field.
    QTest::newRow("header cut short") << header.left(10) << truncated;
    QTest::newRow("no track after the header") << header << truncated;
    // The track chunk claims 16 bytes, but only 4 follow.
    QTest::newRow("track longer than the file")
        << header + QByteArray::fromHex("4d54726b 00000010 00903c40") << truncated;
    // The top bit of the division field is set, which marks SMPTE timing.
    QTest::newRow("SMPTE division")
        << QByteArray::fromHex("4d546864 00000006 0000 0001 e728 4d54726b 00000004 00ff2f00")
        << u"時間が SMPTE のフレームで数えられた MIDI ファイルです。読み込めるのは、"
           u"4 分音符あたりの数で数えられたものだけです。"_s;
    QTest::newRow("type 2")
        << QByteArray::fromHex("4d546864 00000006 0002 0001 01e0 4d54726b 00000004 00ff2f00")
        << u"タイプ 2 (独立した曲の集まり) の MIDI ファイルは読み込めません。"_s;
    // A division of zero gives no ticks a quarter, which is refused as broken.
    QTest::newRow("zero ticks a quarter")
        << QByteArray::fromHex("4d546864 00000006 0000 0001 0000 4d54726b 00000004 00ff2f00")
        << broken;
    // The first event starts with data byte 3c, and there is no earlier status byte to repeat.
    QTest::newRow("data byte with no status before it")
        << header + QByteArray::fromHex("4d54726b 00000004 003c4000") << broken;
    // A note-on needs three bytes after its delta, but the track length leaves room for only two.
    QTest::newRow("event running past its track")
        << header + QByteArray::fromHex("4d54726b 00000003 00903c") << broken;
    // The meta event claims 16 bytes of text in a 4-byte track.
    QTest::newRow("meta event longer than its track")
        << header + QByteArray::fromHex("4d54726b 00000004 00ff0310") << broken;
    // Four bytes with the top bit set, then a fifth byte: one byte more than a delta time may
    // have.
    QTest::newRow("delta time of five bytes")
        << header + QByteArray::fromHex("4d54726b 00000008 8080808000903c40") << broken;
    QTest::newRow("system message in a track")
        << header + QByteArray::fromHex("4d54726b 00000002 00f8") << broken;
    // The track claims 32 MiB. resize pads with zero bytes to one byte past maximumFileSize.
    QByteArray large = header + QByteArray::fromHex("4d54726b 02000000");
    large.resize(imports::maximumFileSize + 1);
    QTest::newRow("larger than 32 MiB")
        << large << u"ファイルが大きすぎます。読み込めるのは 32 MiB までです。"_s;
}

void TestMidiImport::refusesBadFiles()
{
    QFETCH(QByteArray, bytes);
    const imports::ImportReading reading = imports::readMidi(bytes);
    QTEST(reading.error, "error");
    // A refused file must leave no melodies in the reading.
    QVERIFY(reading.tune.melodies.isEmpty());
}

QTEST_GUILESS_MAIN(TestMidiImport)
#include "tst_midiimport.moc"
