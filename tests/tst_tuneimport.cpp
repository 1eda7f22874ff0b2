// ファイル > 読み込み through the real window, every dialog answered by the test: the question
// about unsaved changes, the file dialog, the lists of melodies and keys, the score that comes in
// and the message; every bad file leaving the score, its changed mark and the file names as they
// were; and scores entered by clicks coming back the same through this program's own exports.
#include "app/applicationtitle.h"
#include "tests/support/formfixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCursor>

using namespace Qt::Literals::StringLiterals;
using Answer = UserPrompts::Answer;

namespace {

// Fixed interpreter path; the cases that build MIDI files with mido skip themselves when
// midoAvailable reports it cannot import the module.
const QString python = u"/usr/bin/python3"_s;

// A case's Python builds the file `m` with these helpers; the file is saved at argv[1].
const QString midoPrologue = uR"(import sys, mido
from mido import Message as N, MetaMessage as M
def track(*events):
    m.tracks.append(mido.MidiTrack(events))
def notes(channel, *pitches_and_ticks):
    events = []
    for pitch, ticks in pitches_and_ticks:
        events += [N('note_on', channel=channel, note=pitch, velocity=80),
                   N('note_off', channel=channel, note=pitch, time=ticks)]
    return events
)"_s;

// A folk song's MIDI file as a sequencer writes it: a tempo track naming the song, a bass line,
// and the melody, whose fourth note is a chord and which rests before its last note.
const QString folkSong = uR"(m = mido.MidiFile(type=1, ticks_per_beat=480)
track(M('track_name', name='Folk Song'), M('set_tempo', tempo=mido.bpm2tempo(90.4)))
track(M('track_name', name='Bass'), *notes(1, (36, 960), (43, 960)))
track(M('track_name', name='Melody'), *notes(0, (72, 480), (74, 480)),
      N('note_on', note=76, velocity=80), N('note_on', note=72, velocity=80),
      N('note_off', note=76, time=960), N('note_off', note=72),
      N('note_on', note=79, velocity=80, time=480), N('note_off', note=79, time=240))
m.save(sys.argv[1]))"_s;

// Two notes on channel 9, the zero-based channel General MIDI reserves for drums, and nothing
// else; the import has to refuse it as holding only drums.
const QString drumsOnly = uR"(m = mido.MidiFile(type=1, ticks_per_beat=480)
track(*notes(9, (36, 480), (38, 480)))
m.save(sys.argv[1]))"_s;

// A track with a name and a tempo but no note events at all, which the import must refuse for
// having no notes.
const QString noNotes = uR"(m = mido.MidiFile(type=1, ticks_per_beat=480)
track(M('track_name', name='Empty'), M('set_tempo', tempo=500000))
m.save(sys.argv[1]))"_s;

// At divisions 2 a quarter note is 2 divisions, so E5 is a quarter, D5 and C5 an eighth each, then
// a quarter rest and a quarter A5. The title is split over two lines and must come in as one. The
// text 72 appears only in the sound tempo, which the tempo cases rely on when they replace it.
const QByteArray littleMusicXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<score-partwise version="4.0">
  <work><work-title>Little
    Tune</work-title></work>
  <part-list><score-part id="P1"><part-name>Flute</part-name></score-part></part-list>
  <part id="P1">
    <measure number="1">
      <attributes><divisions>2</divisions><time><beats>4</beats><beat-type>4</beat-type></time></attributes>
      <direction><sound tempo="72"/></direction>
      <note><pitch><step>E</step><octave>5</octave></pitch><duration>2</duration><voice>1</voice></note>
      <note><pitch><step>D</step><octave>5</octave></pitch><duration>1</duration><voice>1</voice></note>
      <note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration><voice>1</voice></note>
      <note><rest/><duration>2</duration><voice>1</voice></note>
      <note><pitch><step>A</step><octave>5</octave></pitch><duration>2</duration><voice>1</voice></note>
    </measure>
  </part>
</score-partwise>
)";

// A thirty-second note before a longer one on the same eighth, an ornament left out, and in bar 2
// a note five octaves below any hole, which no shift that plays the rest brings onto one.
const QByteArray lossyMusicXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<score-partwise version="3.1">
  <part-list><score-part id="P1"><part-name>Voice</part-name></score-part></part-list>
  <part id="P1">
    <measure number="1">
      <attributes><divisions>8</divisions></attributes>
      <note><pitch><step>C</step><octave>5</octave></pitch><duration>8</duration></note>
      <note><pitch><step>D</step><octave>5</octave></pitch><duration>1</duration></note>
      <note><pitch><step>E</step><octave>5</octave></pitch><duration>7</duration></note>
      <note><pitch><step>G</step><octave>5</octave></pitch><duration>16</duration></note>
    </measure>
    <measure number="2">
      <note><pitch><step>C</step><octave>-1</octave></pitch><duration>8</duration></note>
      <note><pitch><step>C</step><octave>5</octave></pitch><duration>24</duration></note>
    </measure>
  </part>
</score-partwise>
)";

// Two tunes of a collection; the second has a tempo of its own.
const QByteArray twoAbcTunes = R"(%abc-2.1
X:1
T:First
L:1/4
K:C
G A B c |

X:2
T:Second
M:4/4
L:1/4
Q:1/4=80
K:C
c d e2 |
)";

// Looks only at this fixed path, not at PATH, so the PATH that useFakeAbc2midi sets has no bearing
// on which cases are skipped.
bool abc2midiAvailable()
{
    return QFile::exists(u"/usr/bin/abc2midi"_s);
}

// QProcess::execute returns -2 when the interpreter cannot be started and -1 when it crashes, so
// only an import that ran and exited cleanly counts as available.
bool midoAvailable()
{
    return QProcess::execute(python, { u"-c"_s, u"import mido"_s }) == 0;
}

// True only when the file opens, every byte is written in one call and the flush succeeds; a short
// write counts as failure. WriteOnly on a QFile truncates an existing file.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// An unreadable file gives an empty array, the same as an empty file, so callers comparing bytes
// see either as a mismatch.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs a case's Python; an empty text when it worked, else what went wrong.
QString writeWithMido(const QString &code, const QString &path)
{
    // With -c, Python takes the prologue and the case's code as the program and the path as
    // sys.argv[1], so every case can call track and notes and save to that argument.
    QProcess process;
    process.start(python, { u"-c"_s, midoPrologue + code, path });
    // Waits up to 60 seconds; a timeout or a non-zero exit turns into a message carrying Python's
    // standard error, which the caller's QCOMPARE against an empty string prints.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return u"mido failed: "_s + QString::fromUtf8(process.readAllStandardError());
    // An empty string means success, which is why callers compare the result with QString().
    return {};
}

// The caption the information and error boxes carry, taken from the running binary's path; the log
// writes each box as its kind, this caption, a bar and the text.
QString messageCaption()
{
    return applicationTitle(QApplication::applicationFilePath());
}

// The score's lines as the line list holds them.
QStringList linesOf(const Memo &memo)
{
    QStringList lines;
    for (int i = 0; i < memo.lineCount(); ++i)
        lines << memo.line(i);
    return lines;
}

// The name the next save dialog offers, read by calling a save off.
QString offeredSaveName(FormFixture &window)
{
    // An empty name answers the save dialog as called off, so nothing is written; the log's last
    // entry is "save " followed by the name the dialog was offered, for example "save
    // /tmp/x/folk.txt".
    window.prompts->fileNames << QString();
    window.trigger("Save1");
    return window.prompts->log.constLast();
}

// The tempo the 再生 menu plays at, read by calling its question off.
QString playTempo(FormFixture &window)
{
    // std::nullopt answers the tempo question as called off; the logged question ends with the
    // current tempo, and section(' ', -1) takes the text after the last space, such as "90".
    window.prompts->numbers << std::nullopt;
    window.trigger("tempo1");
    return window.prompts->log.constLast().section(u' ', -1);
}

// The log entry the key list writes; several cases compare whole logs against it, so its label
// must match the list's exactly.
const QString keyListLabel = u"list C調のハーモニカで吹くキー (吹きやすい順) 0"_s;

// The notes and rests of the score after its title, each as its word and the count of its dashes:
// "ド(４:ふ) 512, 休 2".
QString stepsOf(const Memo &memo)
{
    QStringList steps;
    // Starts at 1 to skip the title line, so only notes and rests are listed.
    for (int i = 1; i < memo.lineCount(); ++i) {
        for (const QString &word : memo.line(i).split(u' ', Qt::SkipEmptyParts)) {
            qsizetype dashes = 0;
            // Counts dashes from the end of the word until the first other character, bounded by
            // the word's size; for "休--" it stops at 2 and gives "休 2".
            while (dashes < word.size() && word.at(word.size() - 1 - dashes) == u'-')
                ++dashes;
            // chopped removes the counted dashes, leaving the note or rest word itself.
            steps << word.chopped(dashes) + u' ' + QString::number(dashes);
        }
    }
    return steps.join(u", "_s);
}

// A MIDI file of division 1 (one tick a quarter note) whose one track holds `events`.
QByteArray midiOfOneTrack(const QByteArray &events)
{
    // The closing bytes are appended before the length is taken, so the length below counts them
    // too.
    const QByteArray track = events + QByteArray::fromHex("00ff2f00");
    // The chunk length is four bytes, most significant first: byte i takes the size shifted right
    // by 24 - 8i, so a body of 19 bytes gives 00 00 00 13.
    QByteArray size(4, '\0');
    for (int i = 0; i < 4; ++i)
        size[i] = char(track.size() >> (24 - 8 * i));
    // Fixed leading bytes, then the length, then the body.
    return QByteArray::fromHex("4d546864000000060000000100014d54726b") + size + track;
}

// A MusicXML file of one part, a quarter note lasting one division, holding `notes`.
QByteArray musicXmlOfOnePart(const QByteArray &notes)
{
    // Every note the case passes goes into this single measure after the attributes, however long
    // the notes add up to.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<score-partwise version="4.0">
  <part-list><score-part id="P1"><part-name>P</part-name></score-part></part-list>
  <part id="P1"><measure number="1"><attributes><divisions>1</divisions></attributes>)"
        + notes + "</measure></part></score-partwise>\n";
}

// Octave 5 for every note; the duration is text so a case can pass values such as "1e9" that are
// not plain integers.
QByteArray xmlNote(const char *step, const QByteArray &duration)
{
    return "<note><pitch><step>" + QByteArray(step) + "</step><octave>5</octave></pitch><duration>"
        + duration + "</duration></note>";
}

} // namespace

// Each slot builds a fresh FormFixture, queues in its prompts the answers its dialogs will be
// given, triggers actions by object name, and then checks the log of prompts, the score's lines
// and the files written under the case's temporary folder.
class TestTuneImport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void importsMidiThroughBothLists();
    void importsMusicXmlOfOnePart_data();
    void importsMusicXmlOfOnePart();
    void saysWhatWasChanged();
    void tempoIsKeptInThePlayMenusRange_data();
    void tempoIsKeptInThePlayMenusRange();
    void importsTheAbcTuneChosen();
    void importsAnAbcExample();
    void picksTheReaderByContent_data();
    void picksTheReaderByContent();
    void anotherKeyMayBeTaken();
    void callingOffChangesNothing_data();
    void callingOffChangesNothing();
    void savesFirstWhenAsked();
    void importingStopsPlayback();
    void absurdLengthsAreCut_data();
    void absurdLengthsAreCut();
    void titleIsOneLine_data();
    void titleIsOneLine();
    void everyAbcTuneImportsAsItself_data();
    void everyAbcTuneImportsAsItself();
    void longListsOfferEveryRow_data();
    void longListsOfferEveryRow();
    void saysWhatAbc2midiReported();
    void readingCanBeCalledOff_data();
    void readingCanBeCalledOff();
    void badFilesLeaveTheScore_data();
    void badFilesLeaveTheScore();
    void clickedScoreComesBack_data();
    void clickedScoreComesBack();
    void exportsKeepTheImportedTitleAndTime();
    void importDialogStartsWhereOpenWas_data();
    void importDialogStartsWhereOpenWas();

private:
    // Puts a script named abc2midi, of body, first on PATH; an empty body leaves none on PATH.
    bool useFakeAbc2midi(const QByteArray &body);

    // Replaced by init before every case and data row, so no file from one case is seen by the
    // next.
    std::unique_ptr<QTemporaryDir> m_dir;
    // PATH as it was when the test object was built; cleanup puts it back after each case.
    QByteArray m_path = qgetenv("PATH");
    // Valid only once init has created the folder.
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void TestTuneImport::init()
{
    // Runs before every test function and before each data row, so each case gets a fresh
    // temporary folder; assigning the new QTemporaryDir destroys the previous one, which removes
    // its folder and everything the last case wrote.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestTuneImport::cleanup()
{
    // Runs after every case; useFakeAbc2midi replaces PATH, and without this the next case would
    // still see only the fake folder.
    qputenv("PATH", m_path);
}

bool TestTuneImport::useFakeAbc2midi(const QByteArray &body)
{
    // The fake program lives in a bin folder inside the case's temporary folder, which init
    // removes afterwards.
    const QString bin = path(u"bin"_s);
    if (!QDir().mkpath(bin))
        return false;
    // PATH becomes this folder alone, not the folder in front of the old PATH, so with no script
    // written no abc2midi can be found anywhere; cleanup restores it.
    qputenv("PATH", QFile::encodeName(bin));
    // An empty body writes no script, which is how a case makes abc2midi missing.
    if (body.isEmpty())
        return true;
    const QString script = bin + u"/abc2midi"_s;
    // The shebang names /bin/sh by full path, so the script runs though PATH holds only this
    // folder; without the owner execute bit it could not be started at all.
    return writeBytes(script, "#!/bin/sh\n" + body + '\n')
        && QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestTuneImport::importsMidiThroughBothLists()
{
    // Skipped rather than failed where Python or mido is missing, since the MIDI file is written
    // with mido.
    if (!midoAvailable())
        QSKIP("needs /usr/bin/python3 with python3-mido");
    // The extra dot checks the offered save name, which expects folk.txt: only the part before the
    // first dot is kept.
    const QString file = path(u"folk.song.mid"_s);
    QCOMPARE(writeWithMido(folkSong, file), QString());
    FormFixture window;
    // Each entry in fileNames answers one file dialog in turn; here the import's open dialog gets
    // the MIDI file.
    window.prompts->fileNames << file;
    window.trigger("import1");

    // The file dialog is given one filter string whose first entry lists every extension the
    // import reads.
    QCOMPARE(window.prompts->filters,
        QStringList { u"楽譜 (*.mid *.midi *.musicxml *.xml *.mxl *.abc);;MIDI (*.mid *.midi);;"
                      "MusicXML (*.musicxml *.xml *.mxl);;ABC (*.abc)"_s });
    // The track named Melody is offered first, above the bass; the tempo track, holding none, is
    // not listed.
    QCOMPARE(window.prompts->log.mid(0, 3),
        QStringList({ u"open "_s, u"list 読み込むメロディー 0"_s, keyListLabel }));
    // The figure after each name matches the track's struck notes: five in the melody, the chord's
    // two included, and two in the bass.
    QCOMPARE(
        window.prompts->listRows.constFirst(), QStringList({ u"Melody / 5"_s, u"Bass / 2"_s }));
    // The second list the prompts saw is the key list.
    const QStringList keys = window.prompts->listRows.at(1);
    // Every shift from the one that puts G5 on C4 to the one that puts C5 on C7.
    QCOMPARE(keys.size(), 44);
    // Shift 0 in major heads the list, which its label orders easiest first.
    QCOMPARE(keys.constFirst(), u"0 / メジャー / 4 / 0 / 0 / 0 / 0"_s);

    // At 480 ticks a beat one dash is an eighth: 480 ticks give "--", the chord's 960 give "----"
    // with only its top note 76 kept, the 480-tick gap becomes "休--" and the last 240 ticks a
    // single dash. The title comes from the tempo track's name.
    QCOMPARE(linesOf(*window.memo()),
        QStringList(
            { u"Folk Song"_s, u" ド(４:ふ)-- レ(４:す)-- ミ(５:ふ)---- 休-- ソ(６:ふ)-"_s }));
    // An imported score counts as unsaved, so leaving it would ask about saving.
    QVERIFY(window.memo()->isModified());
    QCOMPARE(window.prompts->log.at(3),
        u"inform "_s + messageCaption() + u"|和音は一番上の音だけにしました (1 か所)"_s);
    // Open, melody list, key list and the message: nothing else was asked or said.
    QCOMPARE(window.prompts->log.size(), 4);
    // The save dialog offers the import file's folder, its name up to the first dot, and .txt.
    QCOMPARE(offeredSaveName(window), u"save "_s + path(u"folk.txt"_s));
    // The file's 90.4 beats a minute is rounded to 90 for the play menu.
    QCOMPARE(playTempo(window), u"90"_s);
}

void TestTuneImport::importsMusicXmlOfOnePart_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("compressed");
    // Each row names the file; compressed rows are written as a zip holding the MusicXML.
    QTest::newRow(".musicxml") << u"little.musicxml"_s << false;
    QTest::newRow(".mxl") << u"little.mxl"_s << true;
    // A compressed MusicXML named .mid, so the reader has to be chosen from the content rather
    // than the extension.
    QTest::newRow(".mxl named .mid") << u"little.mid"_s << true;
}

void TestTuneImport::importsMusicXmlOfOnePart()
{
    QFETCH(QString, name);
    QFETCH(bool, compressed);
    const QString file = path(name);
    if (compressed) {
        // The Python writes a container.xml pointing at score.xml and stores in score.xml what it
        // reads from standard input.
        QProcess zip;
        zip.start(python,
            { u"-c"_s, uR"(import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('META-INF/container.xml', '<container><rootfiles><rootfile full-path="score.xml"/></rootfiles></container>')
    z.writestr('score.xml', sys.stdin.read()))"_s,
                file });
        // The MusicXML can only be written to standard input once the process has started.
        QVERIFY(zip.waitForStarted());
        zip.write(littleMusicXml);
        // Closing the write channel ends standard input; without it sys.stdin.read() would wait
        // and the process would hit the 60-second timeout.
        zip.closeWriteChannel();
        QVERIFY(zip.waitForFinished(60000) && zip.exitCode() == 0);
    } else {
        QVERIFY(writeBytes(file, littleMusicXml));
    }
    FormFixture window;
    window.prompts->fileNames << file;
    window.trigger("import1");

    // One melody asks for none; nothing lost, nothing to say.
    QCOMPARE(window.prompts->log, QStringList({ u"open "_s, keyListLabel }));
    // At divisions 2 E5's 2 divisions are a quarter, "--"; D5 and C5 at 1 division are an eighth,
    // "-"; the rest and A5 are quarters again.
    QCOMPARE(linesOf(*window.memo()),
        QStringList(
            { u"Little Tune"_s, u" ミ(５:ふ)-- レ(４:す)- ド(４:ふ)- 休-- ラ(６:す)--"_s }));
    QVERIFY(window.memo()->isModified());
    // The sound tempo of 72 reaches the play menu unchanged.
    QCOMPARE(playTempo(window), u"72"_s);
}

void TestTuneImport::saysWhatWasChanged()
{
    const QString file = path(u"lossy.musicxml"_s);
    QVERIFY(writeBytes(file, lossyMusicXml));
    FormFixture window;
    window.prompts->fileNames << file;
    window.trigger("import1");
    // Two findings are joined by a carriage return: the 32nd-note D5 counted as an ornament, and
    // the C-1 in bar 2 that no hole plays.
    QCOMPARE(window.prompts->log.constLast(),
        u"inform "_s + messageCaption()
            + u"|装飾音 (トリル、前打音など) を省きました (1 か所)\r出せない音が 1 個あります: 最初は 2 小節目"_s);
    // The note no hole plays is a rest of its length, so the bars hold.
    QCOMPARE(linesOf(*window.memo()).mid(1).join(QString()),
        u" ド(４:ふ)-- ミ(５:ふ)-- ソ(６:ふ)---- 休-- ド(４:ふ)------"_s);
}

void TestTuneImport::tempoIsKeptInThePlayMenusRange_data()
{
    QTest::addColumn<QByteArray>("fileTempo");
    QTest::addColumn<QString>("tempo");
    // 90.5 rounds up to 91.
    QTest::newRow("rounded") << QByteArray("90.5") << u"91"_s;
    // 12 is raised to the play menu's slowest, 30.
    QTest::newRow("below the slowest") << QByteArray("12") << u"30"_s;
    // 480 is lowered to the fastest, 300.
    QTest::newRow("above the fastest") << QByteArray("480") << u"300"_s;
}

void TestTuneImport::tempoIsKeptInThePlayMenusRange()
{
    QFETCH(QByteArray, fileTempo);
    QFETCH(QString, tempo);
    const QString file = path(u"tempo.musicxml"_s);
    // A copy is made because replace works in place and littleMusicXml is const; the only "72" in
    // it is the sound tempo.
    QVERIFY(writeBytes(file, QByteArray(littleMusicXml).replace("72", fileTempo)));
    FormFixture window;
    window.prompts->fileNames << file;
    window.trigger("import1");
    // Confirms the file was read before the tempo is checked, so a failed import cannot pass as a
    // tempo mismatch.
    QCOMPARE(window.memo()->line(0), u"Little Tune"_s);
    QCOMPARE(playTempo(window), tempo);
}

void TestTuneImport::importsTheAbcTuneChosen()
{
    if (!abc2midiAvailable())
        QSKIP("needs abc2midi (abcmidi)");
    const QString file = path(u"tunes.abc"_s);
    QVERIFY(writeBytes(file, twoAbcTunes));
    FormFixture window;
    window.prompts->fileNames << file;
    // The pick chooses the second tune in the tune list.
    window.prompts->listPicks << u"2 / Second"_s;
    window.trigger("import1");

    QCOMPARE(window.prompts->log.mid(0, 3),
        QStringList({ u"open "_s, u"list 読み込む曲 0"_s, keyListLabel }));
    QCOMPARE(
        window.prompts->listRows.constFirst(), QStringList({ u"1 / First"_s, u"2 / Second"_s }));
    // The ABC is converted behind a progress dialog with this label.
    QCOMPARE(window.prompts->progressLabels.constFirst(), u"ABC を MIDI に変換しています…"_s);
    // With L:1/4 each note is a quarter, "--", and e2 is a half, "----".
    QCOMPARE(linesOf(*window.memo()),
        QStringList({ u"Second"_s, u" ド(４:ふ)-- レ(４:す)-- ミ(５:ふ)----"_s }));
    QVERIFY(window.memo()->isModified());
    // The offered save name comes from the ABC file's name, not from the tune's title.
    QCOMPARE(offeredSaveName(window), u"save "_s + path(u"tunes.txt"_s));
    // Q:1/4=80 of the second tune gives the play tempo.
    QCOMPARE(playTempo(window), u"80"_s);
}

// A tune of the examples Debian's abcmidi installs, which this project did not write.
void TestTuneImport::importsAnAbcExample()
{
    const QString example = u"/usr/share/doc/abcmidi/examples/coleraine.abc"_s;
    // Skipped where abc2midi or the example is not installed.
    if (!abc2midiAvailable() || !QFile::exists(example))
        QSKIP("needs abc2midi and its examples (abcmidi)");
    FormFixture window;
    window.prompts->fileNames << example;
    window.trigger("import1");
    const QStringList lines = linesOf(*window.memo());
    // More than the title and one line of notes; on failure the whole prompt log is printed.
    QVERIFY2(lines.size() > 2, qPrintable(window.prompts->log.join(u'\n')));
    QVERIFY(!lines.constFirst().isEmpty());
    // No error box was shown during the import.
    QVERIFY(!window.prompts->log.join(u'\n').contains(u"error "_s));
    // Every line after the title holds notes and rests with their lengths, as the buttons write.
    for (const QString &line : lines.mid(1))
        QVERIFY2(line.startsWith(u' ') && line.endsWith(u'-'), qPrintable(line));
}

void TestTuneImport::picksTheReaderByContent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("midi"); // else MusicXML
    QTest::newRow("MusicXML named .mid") << u"tune.mid"_s << false;
    QTest::newRow("MusicXML named .abc") << u"tune.abc"_s << false;
    // The reader is chosen from the bytes, so MIDI content must come in as MIDI under any
    // extension, even .abc, which needs no abc2midi.
    QTest::newRow("MIDI named .xml") << u"tune.xml"_s << true;
    QTest::newRow("MIDI with no extension") << u"tune"_s << true;
    QTest::newRow("MIDI named .abc") << u"tune.abc"_s << true;
}

void TestTuneImport::picksTheReaderByContent()
{
    QFETCH(QString, name);
    QFETCH(bool, midi);
    if (midi) {
        if (!midoAvailable())
            QSKIP("needs /usr/bin/python3 with python3-mido");
        QCOMPARE(writeWithMido(folkSong, path(name)), QString());
    } else {
        QVERIFY(writeBytes(path(name), littleMusicXml));
    }
    FormFixture window;
    window.prompts->fileNames << path(name);
    window.trigger("import1");
    // The title tells which reader ran: the MIDI's track name or the MusicXML's work title.
    QCOMPARE(window.memo()->line(0), midi ? u"Folk Song"_s : u"Little Tune"_s);
}

void TestTuneImport::anotherKeyMayBeTaken()
{
    const QString file = path(u"little.musicxml"_s);
    QVERIFY(writeBytes(file, littleMusicXml));
    FormFixture window;
    window.prompts->fileNames << file;
    // A pick gives only the start of a row; this one chooses the shift of +12 in major.
    window.prompts->listPicks << u"+12 / メジャー"_s;
    window.trigger("import1");
    // Twelve semitones up moves each note an octave: E5 on hole 5 blow becomes E on hole 8 blow,
    // and so on.
    QCOMPARE(linesOf(*window.memo()),
        QStringList(
            { u"Little Tune"_s, u" ミ(８:ふ)-- レ(８:す)- ド(７:ふ)- 休-- ラ(10:す)--"_s }));
}

void TestTuneImport::callingOffChangesNothing_data()
{
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QStringList>("fileNames");
    QTest::addColumn<QStringList>("picks");
    QTest::addColumn<QStringList>("log");
    // The question about unsaved changes, asked first in every row since the score is changed
    // before the import.
    const QString question = u"confirm 変更を保存しますか？"_s;
    // Each row is called off at a later dialog; the log lists the prompts up to the one that was
    // called off.
    QTest::newRow("unsaved changes question cancelled")
        << QList<Answer> { Answer::Cancel } << QStringList() << QStringList()
        << QStringList { question };
    // Yes asks for a save, and the empty name calls the save dialog off, which stops the import
    // too.
    QTest::newRow("save called off") << QList<Answer> { Answer::Yes } << QStringList { QString() }
                                     << QStringList() << QStringList { question, u"save "_s };
    QTest::newRow("file dialog cancelled")
        << QList<Answer> { Answer::No } << QStringList { QString() } << QStringList()
        << QStringList { question, u"open "_s };
    QTest::newRow("melody list escaped")
        << QList<Answer> { Answer::No } << QStringList { u"folk.mid"_s }
        << QStringList { QString() }
        << QStringList { question, u"open "_s, u"list 読み込むメロディー 0"_s };
    // "Melody" answers the melody list and the empty pick escapes the key list.
    QTest::newRow("key list escaped")
        << QList<Answer> { Answer::No } << QStringList { u"folk.mid"_s }
        << QStringList { u"Melody"_s, QString() }
        << QStringList { question, u"open "_s, u"list 読み込むメロディー 0"_s, keyListLabel };
}

void TestTuneImport::callingOffChangesNothing()
{
    QFETCH(QList<Answer>, answers);
    QFETCH(QStringList, fileNames);
    QFETCH(QStringList, picks);
    QFETCH(QStringList, log);
    // Skipped before anything is written, since every row imports the mido-built file.
    if (!midoAvailable())
        QSKIP("needs /usr/bin/python3 with python3-mido");
    QCOMPARE(writeWithMido(folkSong, path(u"folk.mid"_s)), QString());
    FormFixture window;
    QVERIFY(window.showActive());
    // Clicking a cell changes the score, so the import has to ask about unsaved changes.
    window.clickCell(4, 1);
    const QString before = window.memo()->text();
    window.prompts->answers = answers;
    for (const QString &name : fileNames)
        window.prompts->fileNames << (name.isEmpty() ? name : path(name));
    window.prompts->listPicks = picks;
    window.trigger("import1");
    QCOMPARE(window.prompts->log, log);
    QCOMPARE(window.memo()->text(), before);
    // Still marked changed, and with no file name yet, so the save dialog offers an empty name.
    QVERIFY(window.memo()->isModified());
    QCOMPARE(offeredSaveName(window), u"save "_s);
}

void TestTuneImport::savesFirstWhenAsked()
{
    const QString file = path(u"little.musicxml"_s);
    QVERIFY(writeBytes(file, littleMusicXml));
    FormFixture window;
    QVERIFY(window.showActive());
    window.clickCell(4, 1);
    // Yes saves before importing, so the first queued name answers the save dialog and the second
    // the open dialog.
    window.prompts->answers << Answer::Yes;
    window.prompts->fileNames << path(u"mine.txt"_s) << file;
    window.trigger("import1");
    // The clicked score was written to mine.txt before the import replaced it.
    QCOMPARE(readBytes(path(u"mine.txt"_s)), QByteArray::fromHex("2083682882533a82d329"));
    QCOMPARE(window.memo()->line(0), u"Little Tune"_s);
    // The imported file's name now replaces the name the score was just saved under.
    QCOMPARE(offeredSaveName(window), u"save "_s + path(u"little.txt"_s));
}

void TestTuneImport::importingStopsPlayback()
{
    const QString file = path(u"little.musicxml"_s);
    QVERIFY(writeBytes(file, littleMusicXml));
    FormFixture window;
    QVERIFY(window.showActive());
    window.memo()->loadText(u" ド(４:ふ)---- レ(４:す)---- ミ(５:ふ)----"_s);
    // Marked unchanged so the import asks no question; no answers are queued for one.
    window.memo()->setModified(false);
    // Playback starts from the cursor, here the start of the score.
    window.memo()->moveCursor(QTextCursor::Start);
    window.trigger("play1");
    // Playback marks the score while it plays.
    QVERIFY(!window.memo()->extraSelections().isEmpty());
    window.prompts->fileNames << file;
    window.trigger("import1");
    QCOMPARE(window.memo()->line(0), u"Little Tune"_s);
    // The import ends playback with silence and removes the marks.
    QCOMPARE(window.sound->log.constLast(), u"silence"_s);
    QVERIFY(window.memo()->extraSelections().isEmpty());
    const QStringList stopped = window.sound->log;
    QTest::qWait(1000);
    // A second later no sound has been added to the log, so playback did not go on in the
    // background.
    QCOMPARE(window.sound->log, stopped);
}

// A file of a few bytes can say a note, a rest or a gap lasts for ever; the score takes it at the
// longest length it writes, and the message says so.
void TestTuneImport::absurdLengthsAreCut_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("cut");
    // Middle C struck (delta 0, note-on, key 60) and its note-off after a delta of 15,000,000.
    QTest::newRow("MIDI note of 15,000,000 quarters")
        << u"long.mid"_s << midiOfOneTrack(QByteArray::fromHex("0090484087a4ae40804800"))
        << u"ド(４:ふ) 512"_s << 1;
    // Eight of the largest deltas add up to 2,147,483,640 ticks, seven short of the largest 32-bit
    // int, and the note is still cut to 512 eighths.
    QTest::newRow("MIDI note-off after eight deltas of 0x0FFFFFFF")
        << u"longer.mid"_s
        << midiOfOneTrack(QByteArray::fromHex("00904840")
               + QByteArray::fromHex("ffffff7fff0100").repeated(7)
               + QByteArray::fromHex("ffffff7f804800"))
        << u"ド(４:ふ) 512"_s << 1;
    // One tick a quarter: a note of one tick is two eighths. The rest is cut by whole bars of
    // 4/4, so the note after it keeps its beat.
    QTest::newRow("MIDI gap of 0x0FFFFFFF quarters")
        << u"gap.mid"_s
        << midiOfOneTrack(QByteArray::fromHex("0090484001804800ffffff7e904a4001804a00"))
        << u"ド(４:ふ) 2, 休 508, レ(４:す) 2"_s << 1;
    // The gap is cut to 510 eighths; the score then starts at the bar of the first note, so the
    // last 6 of them are left.
    QTest::newRow("MIDI gap before the first note")
        << u"late.mid"_s << midiOfOneTrack(QByteArray::fromHex("ffffff7f90484001804800"))
        << u"休 6, ド(４:ふ) 2"_s << 1;
    // At division 1 a duration of 1e9 quarters is cut to 256 quarters, 512 dashes.
    QTest::newRow("MusicXML note of 1e9")
        << u"long.musicxml"_s << musicXmlOfOnePart(xmlNote("C", "1e9")) << u"ド(４:ふ) 512"_s << 1;
    QTest::newRow("MusicXML rest of 1e9")
        << u"rest.musicxml"_s
        << musicXmlOfOnePart(xmlNote("C", "1") + "<note><rest/><duration>1e9</duration></note>"
               + xmlNote("D", "1"))
        << u"ド(４:ふ) 2, 休 512, レ(４:す) 2"_s << 1;
    // A forward of this length leaves a gap that becomes a rest of the longest length.
    QTest::newRow("MusicXML forward of 999,999,999")
        << u"forward.musicxml"_s
        << musicXmlOfOnePart(xmlNote("C", "1") + "<forward><duration>999999999</duration></forward>"
               + xmlNote("D", "1"))
        << u"ド(４:ふ) 2, 休 512, レ(４:す) 2"_s << 1;
    QTest::newRow("every length at once")
        << u"all.musicxml"_s
        << musicXmlOfOnePart("<forward><duration>1e9</duration></forward>" + xmlNote("C", "1e9")
               + "<note><rest/><duration>1e9</duration></note>" + xmlNote("D", "1e9"))
        << u"ド(４:ふ) 512, 休 512, レ(４:す) 512"_s << 4; // from the bar of the first note
    // 256 divisions at division 1 are 256 quarters, 512 eighths, exactly the limit, so neither the
    // rest nor D5 is cut and no message speaks of cutting.
    QTest::newRow("a rest as long as the limit is kept")
        << u"kept.musicxml"_s
        << musicXmlOfOnePart(xmlNote("C", "1") + "<note><rest/><duration>256</duration></note>"
               + xmlNote("D", "256"))
        << u"ド(４:ふ) 2, 休 512, レ(４:す) 512"_s << 0;
}

void TestTuneImport::absurdLengthsAreCut()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, steps);
    QFETCH(int, cut);
    QVERIFY(writeBytes(path(name), bytes));
    FormFixture window;
    window.prompts->fileNames << path(name);
    window.trigger("import1");
    QCOMPARE(stepsOf(*window.memo()), steps);
    // The last prompt is the message, if there was one.
    const QString message = window.prompts->log.constLast();
    if (cut == 0) {
        // With nothing cut the message, whatever it is, must not mention lengths that were too
        // long.
        QVERIFY2(!message.contains(u"長すぎる"_s), qPrintable(message));
    } else {
        QVERIFY2(message.startsWith(u"inform "_s), qPrintable(message));
        // 64 bars of 4/4 are the 256 quarters of the message, the 512 dashes the steps show; the
        // count in brackets is the row's cut.
        QVERIFY2(
            message.contains(
                u"長すぎる音や休みを 64 小節 (4 分音符 256 個) に縮めました (%1 か所)"_s.arg(cut)),
            qPrintable(message));
    }
}

void TestTuneImport::titleIsOneLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("title");
    // Without a work title the score is named from the file name.
    const QByteArray untitled = musicXmlOfOnePart(xmlNote("C", "2"));
    const auto titled = [&](const QByteArray &title) {
        // Puts the work title in front of the part list, where MusicXML expects it.
        return QByteArray(untitled).replace("<part-list>",
            QByteArray("<work><work-title>" + title + "</work-title></work><part-list>"));
    };
    // The line break in the file name becomes a single space.
    QTest::newRow("file name with a line break")
        << u"two\nlines.musicxml"_s << untitled << u"two lines"_s;
    // Leading and trailing tabs and the CR LF are dropped and the break inside becomes one space:
    // "tab bed".
    QTest::newRow("file name with tabs and a CR")
        << u"\ttab\r\nbed\t.musicxml"_s << untitled << u"tab bed"_s;
    // A megabyte of one letter is cut to 200 characters.
    QTest::newRow("title of a megabyte")
        << u"big.musicxml"_s << titled(QByteArray(1024 * 1024, 'a')) << QString(200, u'a');
    QTest::newRow("long title cut between words")
        << u"words.musicxml"_s << titled(QByteArray("word\n ").repeated(100))
        << QStringList(40, u"word"_s).join(u' ');
    QTest::newRow("long title not cut inside a character")
        << u"emoji.musicxml"_s << titled("a" + QByteArray("\xF0\x9F\x8E\xB5").repeated(150))
        << u"a"_s + QString(u"\U0001F3B5"_s).repeated(99);
}

void TestTuneImport::titleIsOneLine()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, title);
    QVERIFY(writeBytes(path(name), bytes));
    FormFixture window;
    window.prompts->fileNames << path(name);
    window.trigger("import1");
    QCOMPARE(window.memo()->line(0), title);
    // A duration of 2 at division 1 is a half note, four eighths.
    QCOMPARE(stepsOf(*window.memo()), u"ド(４:ふ) 4"_s);
}

void TestTuneImport::everyAbcTuneImportsAsItself_data()
{
    QTest::addColumn<QByteArray>("abc");
    QTest::addColumn<QString>("pick");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("score");
    // The first tune has an empty X: number and no title; the second's number is larger than a
    // 32-bit int can hold.
    const QByteArray numbers = "X:\nL:1/4\nM:4/4\nK:C\ncccc|\n\nX:99999999999\nT:Big number\n"
                               "L:1/4\nM:4/4\nK:C\ncdef|gabc'|\n";
    const QStringList numberRows { u" / (曲名なし)"_s, u"99999999999 / Big number"_s };
    // The untitled tune is picked by " / " and takes the file's name, tunes.
    QTest::newRow("no number") << numbers << u" / "_s << numberRows
                               << QStringList { u"tunes"_s,
                                      u" ド(４:ふ)-- ド(４:ふ)-- ド(４:ふ)-- ド(４:ふ)--"_s };
    QTest::newRow("number abc2midi cannot take")
        << numbers << u"99999999999"_s << numberRows
        << QStringList { u"Big number"_s,
               u" ド(４:ふ)-- レ(４:す)-- ミ(５:ふ)-- ﾌｧ(５:す)-- ソ(６:ふ)--"_s,
               u" ラ(６:す)-- シ(７:す)-- ド(７:ふ)--"_s };
    // Two tunes share number 1; only their titles tell them apart, so the picks name the title.
    const QByteArray shared
        = "X:1\nT:A\nL:1/4\nM:4/4\nK:C\ncdef|\n\nX:1\nT:B\nL:1/4\nM:4/4\nK:C\ngabc'|\n";
    const QStringList sharedRows { u"1 / A"_s, u"1 / B"_s };
    QTest::newRow("first of a shared number")
        << shared << u"1 / A"_s << sharedRows
        << QStringList { u"A"_s, u" ド(４:ふ)-- レ(４:す)-- ミ(５:ふ)-- ﾌｧ(５:す)--"_s };
    QTest::newRow("second of a shared number")
        << shared << u"1 / B"_s << sharedRows
        << QStringList { u"B"_s, u" ソ(６:ふ)-- ラ(６:す)-- シ(７:す)-- ド(７:ふ)--"_s };
    // さくら in Shift-JIS: the title comes in as the file means it, and the score can be saved.
    QTest::newRow("Shift-JIS title")
        << "X:1\nT:\x82\xB3\x82\xAD\x82\xE7\nL:1/4\nM:4/4\nK:C\ncdef|\n\nX:2\nK:C\nC\n"_ba
        << u"1 / "_s << QStringList { u"1 / さくら"_s, u"2 / 2"_s }
        << QStringList { u"さくら"_s, u" ド(４:ふ)-- レ(４:す)-- ミ(５:ふ)-- ﾌｧ(５:す)--"_s };
}

void TestTuneImport::everyAbcTuneImportsAsItself()
{
    QFETCH(QByteArray, abc);
    QFETCH(QString, pick);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, score);
    if (!abc2midiAvailable())
        QSKIP("needs abc2midi (abcmidi)");
    const QString file = path(u"tunes.abc"_s);
    QVERIFY(writeBytes(file, abc));
    FormFixture window;
    window.prompts->fileNames << file;
    window.prompts->listPicks << pick;
    window.trigger("import1");
    QCOMPARE(window.prompts->listRows.constFirst(), rows);
    QCOMPARE(linesOf(*window.memo()), score);

    const QString saved = path(u"saved.txt"_s);
    // The imported score must save without trouble, leaving it marked unchanged.
    window.prompts->fileNames << saved;
    window.trigger("Save1");
    QVERIFY2(QFile::exists(saved), qPrintable(window.prompts->log.join(u'\n')));
    QVERIFY(!window.memo()->isModified());
}

// A file of more tunes or melodies than anybody scrolls through: every row is offered and each
// imports as itself, the 1,001st as well as the last, the list's label saying how many there are.
// The tune or melody picked plays G4 where every other plays C4.
void TestTuneImport::longListsOfferEveryRow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("pick");
    QTest::addColumn<QString>("label");
    QTest::addColumn<qsizetype>("rows");
    QTest::addColumn<QStringList>("score");
    const auto reels = [](int count, int picked) {
        // Each tune is 31 bytes plus its number twice, 43 for a six-digit number, so count × 44 is
        // room enough and the array does not grow again.
        QByteArray abc;
        abc.reserve(count * 44);
        for (int tune = 1; tune <= count; ++tune)
            abc += "X:" + QByteArray::number(tune) + "\nT:Reel " + QByteArray::number(tune)
                + "\nL:1/4\nM:4/4\nK:C\n" + (tune == picked ? "G" : "C") + "|\n\n";
        return abc;
    };
    QTest::newRow("the 1,001st of 2,000 ABC tunes")
        << u"reels.abc"_s << reels(2000, 1001) << u"1001 / Reel 1001"_s << u"読み込む曲 (2000 曲)"_s
        << qsizetype(2000) << QStringList { u"Reel 1001"_s, u" ソ(３:ふ)--"_s };
    // At most 43 bytes a tune, 384,000 tunes take under 16.6 MB, within the 32 MiB the import
    // reads.
    QTest::newRow("the last of 384,000 ABC tunes")
        << u"reels.abc"_s << reels(384'000, 384'000) << u"384000 / Reel 384000"_s
        << u"読み込む曲 (384000 曲)"_s << qsizetype(384'000)
        << QStringList { u"Reel 384000"_s, u" ソ(３:ふ)--"_s };
    // A MIDI file of one-note tracks, a quarter note each at division 480.
    const auto tracks = [](int count, int picked) {
        // The track count goes in as two bytes, high byte first: 2000 gives 0x07 then 0xD0.
        QByteArray midi = QByteArray::fromHex("4d546864000000060001") + char(count >> 8)
            + char(count & 0xff) + QByteArray::fromHex("01e0");
        for (int track = 1; track <= count; ++track) {
            const char pitch = track == picked ? 'C' : '<'; // G4 or C4
            // Every track is the same fixed bytes but for the pitch, given once to strike the note
            // and once to release it.
            midi += QByteArray::fromHex("4d54726b0000000d0090") + pitch
                + QByteArray::fromHex("40836080") + pitch + QByteArray::fromHex("0000ff2f00");
        }
        return midi;
    };
    QTest::newRow("the 1,500th of 2,000 MIDI tracks")
        << u"tracks.mid"_s << tracks(2000, 1500) << u"トラック 1500 / 1"_s
        << u"読み込むメロディー (2000 個)"_s << qsizetype(2000)
        << QStringList { u"tracks"_s, u" ソ(３:ふ)--"_s };
}

void TestTuneImport::longListsOfferEveryRow()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, pick);
    QFETCH(QString, label);
    QFETCH(qsizetype, rows);
    QFETCH(QStringList, score);
    // Only the ABC rows need abc2midi; the MIDI row runs anywhere.
    if (name.endsWith(u".abc") && !abc2midiAvailable())
        QSKIP("needs abc2midi (abcmidi)");
    QVERIFY(writeBytes(path(name), bytes));
    FormFixture window;
    window.prompts->fileNames << path(name);
    window.prompts->listPicks << pick;
    window.trigger("import1");
    // value(1) gives an empty string if the log is shorter, so a missing list fails the comparison
    // instead of reading past the end.
    QCOMPARE(window.prompts->log.value(1), u"list "_s + label + u" 0"_s);
    QCOMPARE(window.prompts->listRows.constFirst().size(), rows);
    QCOMPARE(linesOf(*window.memo()), score);
}

void TestTuneImport::saysWhatAbc2midiReported()
{
    if (!abc2midiAvailable())
        QSKIP("needs abc2midi (abcmidi)");
    const QString file = path(u"broken.abc"_s);
    QVERIFY(writeBytes(
        file, "X:1\nT:Fine\nK:C\nC\n\nX:2\nT:Broken\nL:1/4\nM:4/4\nK:C\nCD(EF|]\nC3 ~~ |\n"));
    FormFixture window;
    window.prompts->fileNames << file;
    window.prompts->listPicks << u"2 / Broken"_s;
    window.trigger("import1");
    QCOMPARE(window.memo()->line(0), u"Broken"_s);
    // Its lines are counted as in the file, not in the copy abc2midi was given.
    QCOMPARE(window.prompts->log.constLast(),
        u"inform "_s + messageCaption()
            + u"|abc2midi: Error in line-char 12-3 : Malformed note : expecting a-g or A-G\r"
              u"abc2midi: Warning in line-char 12-6 : Track 0 Bar 1 has 3 time units while the "
              u"time signature has 4"_s);
}

// A large file is read in steps behind the progress dialog; キャンセル there stops the reading at
// once and leaves the score as it was, asking nothing more.
void TestTuneImport::readingCanBeCalledOff_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // 200,000 quarter notes, one after another.
    QTest::newRow("MIDI") << u"many.mid"_s
                          << midiOfOneTrack(
                                 QByteArray::fromHex("0090484001804800").repeated(200'000));
    QTest::newRow("MusicXML") << u"many.musicxml"_s
                              << musicXmlOfOnePart(xmlNote("C", "1").repeated(200'000));
}

void TestTuneImport::readingCanBeCalledOff()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QVERIFY(writeBytes(path(name), bytes));
    FormFixture window;
    // A score in the window before the import, to check it survives the cancelled reading.
    window.memo()->loadText(u" ド(４:ふ)--"_s);
    const QString before = window.memo()->text();
    window.prompts->fileNames << path(name);
    // The progress dialog is cancelled once three steps have been reported.
    window.prompts->cancelAfterSteps = 3;
    window.trigger("import1");
    QCOMPARE(window.prompts->progressLabels, QStringList { u"読み込んでいます…"_s });
    // Cancelled at the fourth step: the reading went no further.
    QCOMPARE(window.prompts->progressSteps, QList<qint64> { 4 });
    // Only the open dialog: no list and no message follow a cancelled reading.
    QCOMPARE(window.prompts->log, QStringList { u"open "_s });
    QCOMPARE(window.memo()->text(), before);
}

void TestTuneImport::badFilesLeaveTheScore_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // written as the file unless the row makes its own
    QTest::addColumn<QString>("mido"); // Python that writes the file instead, when not empty
    QTest::addColumn<QString>("reason");
    QTest::newRow("not a MIDI file") << u"tune.mid"_s << QByteArray("hello, world\n") << QString()
                                     << u"MIDI ファイルではありません。"_s;
    QTest::newRow("not a MusicXML file") << u"tune.musicxml"_s << QByteArray("just words\n")
                                         << QString() << u"MusicXML ファイルではありません。"_s;
    QTest::newRow("not any kind") << u"tune.txt"_s << QByteArray(" ド(４:ふ)\r\n") << QString()
                                  << u"MIDI、MusicXML、ABC のどのファイルでもありません。"_s;
    QTest::newRow("empty") << u"tune.mid"_s << QByteArray() << QString() << u"ファイルが空です。"_s;
    // Written by the test from the folk song with its last bytes cut off; any reason is accepted.
    QTest::newRow("truncated MIDI") << u"tune.mid"_s << QByteArray() << u"truncate"_s << QString();
    // The first half of a valid MusicXML file, so its tags are left open.
    QTest::newRow("truncated MusicXML")
        << u"tune.musicxml"_s << littleMusicXml.first(littleMusicXml.size() / 2) << QString()
        << QString();
    // These rows give mido code, which writes the file instead of the bytes.
    QTest::newRow("only drums") << u"drums.mid"_s << QByteArray() << drumsOnly
                                << u"ドラムの音しかありません。"_s;
    QTest::newRow("no notes") << u"empty.mid"_s << QByteArray() << noNotes
                              << u"音符がありません。"_s;
    // Built by the test: one byte over 32 MiB.
    QTest::newRow("larger than 32 MiB")
        << u"huge.mid"_s << QByteArray() << u"huge"_s
        << u"ファイルが大きすぎます。読み込めるのは 32 MiB までです。"_s;
    QTest::newRow("missing") << u"gone.mid"_s << QByteArray() << u"missing"_s
                             << u"ファイルがありません。"_s;
    QTest::newRow("folder") << u"folder.mid"_s << QByteArray() << u"folder"_s
                            << u"フォルダーです。"_s;
    QTest::newRow("ABC without tunes")
        << u"tune.abc"_s << QByteArray("%abc\nT:No number\n") << QString()
        << u"ABC の曲がありません (X: の行がありません)。"_s;
    QTest::newRow("abc2midi missing") << u"tune.abc"_s << twoAbcTunes << u"no abc2midi"_s
                                      << u"ABC を読むには abcmidi をインストールしてください"_s;
    // The fake abc2midi prints this line and exits with code 3; the message quotes both.
    QTest::newRow("abc2midi failing")
        << u"tune.abc"_s << twoAbcTunes << u"failing abc2midi"_s
        << u"abc2midi が終了コード 3 で失敗しました:\nError: no tune"_s;
    // The fake abc2midi exits 0 without writing a MIDI file; any reason is accepted.
    QTest::newRow("abc2midi writing no MIDI")
        << u"tune.abc"_s << twoAbcTunes << u"lazy abc2midi"_s << QString();
    // 20,000 notes, each of 256 quarter notes: ten megabytes of dashes.
    QTest::newRow("score larger than an import writes")
        << u"endless.mid"_s
        << midiOfOneTrack(QByteArray::fromHex("00904840")
               + QByteArray::fromHex("820080480000904840").repeated(20000))
        << QString()
        << u"曲が長すぎます。楽譜にすると 8 MiB を超えます (読み込めるのは 8 MiB までです)。"_s;
}

void TestTuneImport::badFilesLeaveTheScore()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, mido);
    QFETCH(QString, reason);
    const QString file = path(name);
    // Builds a valid MIDI file and rewrites it without its last 7 bytes.
    if (mido == u"truncate") {
        if (!midoAvailable())
            QSKIP("needs /usr/bin/python3 with python3-mido");
        QCOMPARE(writeWithMido(folkSong, file), QString());
        const QByteArray whole = readBytes(file);
        QVERIFY(writeBytes(file, whole.first(whole.size() - 7)));
    } else if (mido == u"huge") {
        // Starts with the four bytes every MIDI file starts with, then resize extends it to 32 MiB
        // plus one byte without writing them, so its size is what is refused.
        QFile huge(file);
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.write("MThd") == 4);
        QVERIFY(huge.resize(32 * 1024 * 1024 + 1));
    } else if (mido == u"folder") {
        // A folder named like a MIDI file.
        QVERIFY(QDir(m_dir->path()).mkdir(name));
    } else if (mido == u"missing") {
    } else if (mido.endsWith(u"abc2midi")) {
        // The failing script prints an error and exits 3; the lazy one exits 0 and writes nothing;
        // an empty body puts no abc2midi on PATH at all.
        const QByteArray body = mido == u"failing abc2midi" ? "echo 'Error: no tune'; exit 3"
            : mido == u"lazy abc2midi"                      ? "exit 0"
                                                            : "";
        QVERIFY(useFakeAbc2midi(body));
        QVERIFY(writeBytes(file, bytes));
    } else if (!mido.isEmpty()) {
        if (!midoAvailable())
            QSKIP("needs /usr/bin/python3 with python3-mido");
        QCOMPARE(writeWithMido(mido, file), QString());
    } else {
        QVERIFY(writeBytes(file, bytes));
    }
    // A score opened from a file and changed since: its text, its mark and its name must stay.
    QVERIFY(writeBytes(path(u"mine.txt"_s), QByteArray::fromHex("2083682882533a82d3290d0a")));
    FormFixture window;
    QVERIFY(window.showActive());
    window.prompts->fileNames << path(u"mine.txt"_s);
    window.trigger("Load1");
    // Changes the opened score, so it is marked changed before the import.
    window.clickCell(4, 2);
    const QString before = window.memo()->text();
    // Cleared so that the log holds only what the import asks and says.
    window.prompts->log.clear();

    // No: leave the changes unsaved and go on with the import.
    window.prompts->answers << Answer::No;
    window.prompts->fileNames << file;
    // Needed only where a tune list appears, as with the two-tune ABC; other rows leave it unused.
    window.prompts->listPicks << u"1 / First"_s;
    window.trigger("import1");
    const QString error = window.prompts->log.constLast();
    // Question, open dialog and error for most rows; the abc2midi rows show the tune list first
    // and so log more.
    QVERIFY2(window.prompts->log.size() == 3 || mido.endsWith(u"abc2midi"),
        qPrintable(window.prompts->log.join(u'\n')));
    const QString expected
        = u"error "_s + messageCaption() + u"|「"_s + file + u"」を読み込めません。\n"_s;
    QVERIFY2(error.startsWith(expected), qPrintable(error));
    // Rows with a reason compare it whole; rows without one only require some reason after the
    // prefix.
    if (!reason.isEmpty())
        QCOMPARE(error.sliced(expected.size()), reason);
    else
        QVERIFY2(error.size() > expected.size(), "the message says what is wrong");
    QCOMPARE(window.memo()->text(), before);
    QVERIFY(window.memo()->isModified());
    // The score keeps the name it was opened under.
    QCOMPARE(offeredSaveName(window), u"save "_s + path(u"mine.txt"_s));
}

void TestTuneImport::clickedScoreComesBack_data()
{
    QTest::addColumn<QString>("exportAction");
    QTest::addColumn<QString>("exportName");
    QTest::newRow("MusicXML") << u"exportMusicXml1"_s << u"clicked.musicxml"_s;
    QTest::newRow("MIDI") << u"exportMidi1"_s << u"clicked.mid"_s;
}

void TestTuneImport::clickedScoreComesBack()
{
    QFETCH(QString, exportAction);
    QFETCH(QString, exportName);
    FormFixture window;
    QVERIFY(window.showActive());
    // Every length written as dashes, as an import writes them; more than one line of notes.
    const QList<std::function<void()>> clicks {
        [&] { window.clickCell(4, 1); },
        [&] { window.click("SpeedButton2"); },
        [&] { window.clickCell(4, 2); },
        [&] { window.click("SpeedButton1"); },
        [&] { window.clickCell(5, 1); },
        [&] { window.click("SpeedButton1"); },
        [&] { window.trigger("rest1"); },
        [&] { window.click("SpeedButton2"); },
        [&] { window.clickCell(5, 2); },
        [&] { window.click("SpeedButton3"); },
        [&] { window.clickCell(6, 1); },
        [&] { window.click("SpeedButton1"); },
        [&] { window.clickCell(6, 2); },
        [&] { window.click("SpeedButton1"); },
        [&] { window.clickCell(7, 2); },
        [&] { window.click("SpeedButton2"); },
        [&] { window.clickCell(8, 1); },
        [&] { window.click("SpeedButton3"); },
    };
    // The clicks run in order, each acting on the score the one before left.
    for (const auto &click : clicks)
        click();
    const QStringList clicked = linesOf(*window.memo());
    // More than one line, so line breaks are part of what must come back.
    QVERIFY(clicked.size() > 1);

    window.prompts->fileNames << path(exportName);
    // trigger takes the action's name as a C string.
    window.trigger(exportAction.toLatin1().constData());
    QVERIFY(QFile::exists(path(exportName)));

    window.prompts->log.clear();
    // The clicks left the score changed; No goes on without saving.
    window.prompts->answers << Answer::No;
    window.prompts->fileNames << path(exportName);
    // Shift 0 in major, so the notes come back on the holes they were clicked on.
    window.prompts->listPicks << u"0 / メジャー / "_s;
    window.trigger("import1");
    QStringList imported = linesOf(*window.memo());
    QVERIFY(!imported.isEmpty());
    imported.removeFirst(); // the title
    // The clicked score had no title line, so the import is compared without its own.
    QCOMPARE(imported, clicked);
}

// A tune imported and exported keeps its title, not its file's name, and its time signature,
// while its score is the one shown; a score opened afterwards is in 4/4 under its file's name.
void TestTuneImport::exportsKeepTheImportedTitleAndTime()
{
    if (!midoAvailable())
        QSKIP("needs /usr/bin/python3 with python3-mido");
    // At 480 ticks a beat, 240 ticks are an eighth and 720 a dotted quarter, filling a bar of 6/8.
    const QString jig = uR"(m = mido.MidiFile(type=1, ticks_per_beat=480)
track(M('track_name', name='Brassed Up'), M('time_signature', numerator=6, denominator=8))
track(M('track_name', name='Trumpet'), *notes(0, (72, 240), (74, 240), (76, 240), (79, 720)))
m.save(sys.argv[1]))"_s;
    QCOMPARE(writeWithMido(jig, path(u"Brassed_Up.mid"_s)), QString());
    FormFixture window;
    window.prompts->fileNames << path(u"Brassed_Up.mid"_s);
    window.trigger("import1");
    // The title is the first track's name, not the file's name with its underscore.
    QCOMPARE(linesOf(*window.memo()).constFirst(), u"Brassed Up"_s);

    window.prompts->fileNames << path(u"again.mid"_s);
    window.trigger("exportMidi1");
    window.prompts->fileNames << path(u"again.musicxml"_s);
    window.trigger("exportMusicXml1");
    const QString xml = QString::fromUtf8(readBytes(path(u"again.musicxml"_s)));
    QVERIFY(xml.contains(u"<work-title>Brassed Up</work-title>"_s));
    // The 6/8 of the imported file is kept in the export.
    QVERIFY(xml.contains(u"<beats>6</beats>"_s));
    QVERIFY(xml.contains(u"<beat-type>8</beat-type>"_s));

    window.prompts->answers << Answer::No;
    window.prompts->fileNames << path(u"again.mid"_s);
    window.trigger("import1");
    // Importing the program's own MIDI export brings the same title back.
    QCOMPARE(linesOf(*window.memo()).constFirst(), u"Brassed Up"_s);

    QVERIFY(writeBytes(path(u"typed.txt"_s), " ド(４:ふ)--"));
    // The imported score is unsaved, so No answers the question before the open dialog.
    window.prompts->answers << Answer::No;
    window.prompts->fileNames << path(u"typed.txt"_s);
    window.trigger("Load1");
    window.prompts->fileNames << path(u"typed.musicxml"_s);
    window.trigger("exportMusicXml1");
    const QString typed = QString::fromUtf8(readBytes(path(u"typed.musicxml"_s)));
    // A score opened from a text file takes its file's name as title and 4/4 as time.
    QVERIFY(typed.contains(u"<work-title>typed</work-title>"_s));
    QVERIFY(typed.contains(u"<beats>4</beats>"_s));
    QVERIFY(typed.contains(u"<beat-type>4</beat-type>"_s));
}

// Each step is "open NAME" (開く, of a score that exists) or "import NAME" (読み込み of a name that
// does not), NAME under the test folder; then the name the next import dialog is given.
void TestTuneImport::importDialogStartsWhereOpenWas_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("offered");
    // Nothing opened yet: the import dialog is offered no name at all.
    QTest::newRow("nothing opened yet") << QStringList() << "";
    QTest::newRow("the folder of the score opened")
        << QStringList { u"open scores/song.txt"_s } << "scores";
    QTest::newRow("the folder of the last score opened")
        << QStringList { u"open scores/song.txt"_s, u"open other/tune.txt"_s } << "other";
    // The name of the last import is offered even though the file does not exist and a score was
    // opened after it.
    QTest::newRow("its own last name before the score's folder")
        << QStringList { u"import tunes/folk.mid"_s, u"open scores/song.txt"_s }
        << "tunes/folk.mid";
}

void TestTuneImport::importDialogStartsWhereOpenWas()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, offered);
    // Creates both scores and their folders so every open step finds a file.
    for (const QString &score : { u"scores/song.txt"_s, u"other/tune.txt"_s }) {
        QVERIFY(QDir().mkpath(QFileInfo(path(score)).absolutePath()));
        QVERIFY(writeBytes(path(score), "x\r\n"));
    }
    FormFixture window;
    for (const QString &step : std::as_const(steps)) {
        // The text after the first space is the step's name under the test folder.
        window.prompts->fileNames << path(step.section(u' ', 1));
        window.trigger(step.startsWith(u"open") ? "Load1" : "import1");
    }
    // An empty name calls the last import's dialog off; the log keeps what it was offered.
    window.prompts->fileNames << QString();
    window.trigger("import1");
    QCOMPARE(
        window.prompts->log.constLast(), u"open " + (offered.isEmpty() ? offered : path(offered)));
}

// QTEST_MAIN builds a QApplication, which the windows shown by these cases need.
QTEST_MAIN(TestTuneImport)
#include "tst_tuneimport.moc"
