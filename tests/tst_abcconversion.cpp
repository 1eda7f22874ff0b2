// An ABC tune through abc2midi: the MIDI file it makes holds the tune's notes in order, repeats
// played out and no accompaniment; and each way it can go wrong (abc2midi missing, failing,
// crashing, hanging, writing nothing or too much) gives a message naming the file. The failing
// programs are small scripts named abc2midi on a PATH of the test's own.
#include "controls/commanderror.h"
#include "controls/progress.h"
#include "files/abcconversion.h"
#include "import/abctunes.h"
#include "tests/support/midireading.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The installed example file; the row of tunes_data that leaves its ABC empty reads this path, and
// tunes() skips when it is not there.
const QString demoAbc = u"/usr/share/doc/abcmidi/examples/demo.abc"_s;

// "Smash the Windows", tune 3 of abcmidi's demo.abc, in D: its first part with its pickup played
// twice, then the two parts without repeats; "d3-d2" is one tied note.
const QString smashTheWindowsFirstPart
    = u"69 62 64 62 66 69 74 78 76 73 69 67 71 66 69 64 66 67 66 64 62 64 62 66 69 74 78 76 73 69 "
      u"71 79 78 76 74 73 74"_s;
// The expected pitches of the demo row are the first part twice and then this rest, joined by
// single spaces, the same form pitchesOf returns.
const QString smashTheWindowsRest
    = u"81 81 78 74 78 69 81 81 79 78 79 76 73 76 69 79 79 78 76 78 74 79 76 81 78 83 81 79 78 76 "
      u"74 76 74 73 74 81 81 79 78 78 76 74 69 74 78 81 79 78 79 78 76 76 73 69 69 73 76 79 78 76 "
      u"78 76 74 79 78 76 81 79 78 83 81 79 78 76 74 76 74 73 74"_s;

// True only when the file opens, every byte is written and the flush succeeds; opening write-only
// truncates a file already there, so each call replaces the earlier contents.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// The pitches of a MIDI file in the order they start, as mido reads them.
QString pitchesOf(const QString &midiPath, QString *error)
{
    // readWithMido fills `error` when mido cannot read the file; each entry of "notes" is an array
    // whose element 0 is taken as the pitch.
    const QJsonObject reading = midireading::readWithMido(midiPath, error);
    QStringList pitches;
    for (const QJsonValue &note : reading.value(u"notes"_s).toArray())
        pitches << QString::number(note.toArray().at(0).toInt());
    // An empty notes list gives an empty string, which no expected row matches.
    return pitches.join(u' ');
}

// Cancels once the program it watches has written the file it is given.
class CancellingProgress : public Progress {
public:
    // Holds the path of the file whose appearance means the watched program has got as far as
    // writing it.
    explicit CancellingProgress(QString written) : m_written(std::move(written)) { }
    // Keeps the conversion going while the file is absent; once the fake script writes its pid
    // file this returns false, and cancelStopsIt expects the conversion then to return no value.
    bool advance(qint64) override { return !QFile::exists(m_written); }

private:
    QString m_written;
};

// An empty pid counts as not gone, so a script that never wrote its pid fails the check; trimming
// drops the newline echo leaves after the number.
bool processGone(const QByteArray &pid)
{
    return !pid.isEmpty() && !QFile::exists(u"/proc/"_s + QString::fromLatin1(pid.trimmed()));
}

} // namespace

// Converts tunes with the real abc2midi and with fake ones on a PATH of the test's own, checking
// the MIDI, the kept messages, the error text, the time taken and that no process or temporary
// file is left behind.
class TestAbcConversion : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void tunes_data();
    void tunes();
    void errorsOfATuneConverted();
    void messagesKept_data();
    void messagesKept();
    void failures_data();
    void failures();
    void cancelStopsIt();

private:
    QString abcFile(const QByteArray &abc);
    // Makes a script named abc2midi the only one on PATH; an empty body leaves PATH without one.
    void useFakeAbc2midi(const QByteArray &body);
    // The conversion's temporary files go under m_temp through TMPDIR, so an empty folder shows
    // they were removed, whether the conversion succeeded, failed or was cancelled.
    bool nothingLeftInTemp() const { return QDir(m_temp).isEmpty(); }

    // m_dir holds everything the test writes: the ABC and MIDI files, the fake bin folder and the
    // temporary folder; m_path is the PATH the test started with.
    QTemporaryDir m_dir;
    QString m_temp;
    QByteArray m_path;
};

void TestAbcConversion::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The conversion's own temporary folder is made here, so the test sees that it goes.
    m_temp = m_dir.filePath(u"tmp"_s);
    QVERIFY(QDir().mkpath(m_temp));
    qputenv("TMPDIR", QFile::encodeName(m_temp));
    // Saved before any row replaces PATH, so cleanup can put it back.
    m_path = qgetenv("PATH");
}

void TestAbcConversion::cleanup()
{
    // QtTest calls cleanup after every test function and data row, so each row starts with the
    // real PATH whatever the row before installed.
    qputenv("PATH", m_path);
}

// Every call writes the same tune.abc, replacing the last one; an empty string comes back when the
// write fails.
QString TestAbcConversion::abcFile(const QByteArray &abc)
{
    const QString path = m_dir.filePath(u"tune.abc"_s);
    return writeBytes(path, abc) ? path : QString();
}

void TestAbcConversion::useFakeAbc2midi(const QByteArray &body)
{
    const QString bin = m_dir.filePath(u"bin"_s);
    // Removing the folder also removes a pid file left by an earlier row, so failures() only finds
    // a pid written by this row's script.
    QDir(bin).removeRecursively();
    QVERIFY(QDir().mkpath(bin));
    // PATH holds only this folder, so the real abc2midi cannot be found; with an empty body there
    // is no abc2midi at all, which is the "missing" row.
    qputenv("PATH", QFile::encodeName(bin));
    if (body.isEmpty())
        return;
    const QString script = bin + u"/abc2midi"_s;
    // The script sets its own PATH so the commands it runs (cat, sleep, head, kill) are found; the
    // bodies treat their fifth argument, "$5", as the MIDI file to write.
    QVERIFY(writeBytes(script, "#!/bin/sh\nPATH=/usr/bin:/bin\n" + body + '\n'));
    QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void TestAbcConversion::tunes_data()
{
    QTest::addColumn<QByteArray>("abc");
    QTest::addColumn<int>("tune"); // in the file's list of tunes, from 0
    QTest::addColumn<QString>("pitches");
    // With L:1/4 each letter is a quarter note, so each bar of four letters fills 4/4.
    const QByteArray header = "T:Tune\nM:4/4\nL:1/4\nK:C\n";
    // Index 2 counts from 0, so this is tune 3 of demo.abc.
    QTest::newRow("installed example with a repeat")
        << QByteArray() << 2
        << smashTheWindowsFirstPart + u' ' + smashTheWindowsFirstPart + u' ' + smashTheWindowsRest;
    QTest::newRow("repeat played twice") << "X:1\n" + header + "|:CDEF:|GABc|]\n"
                                         << 0 << u"60 62 64 65 60 62 64 65 67 69 71 72"_s;
    QTest::newRow("first and second endings") << "X:1\n" + header + "|:CD|1EF:|2GA|]\n"
                                              << 0 << u"60 62 64 65 60 62 67 69"_s;
    QTest::newRow("chord symbols make no accompaniment") << "X:1\n" + header
            + "\"C\"CDEF|\"G7\"GABc|]\n" << 0 << u"60 62 64 65 67 69 71 72"_s;
    QTest::newRow("second tune of two") << "X:1\n" + header + "CDEF|]\n\nX:2\n" + header
            + "GABc|]\n" << 1 << u"67 69 71 72"_s;
    // Two tunes share X:1, so the row picks by position in the list; the copy converted is
    // renumbered, which is why the number taken from the file does not matter.
    QTest::newRow("first of two sharing a number") << "X:1\n" + header + "CDEF|]\n\nX:1\n" + header
            + "GABc|]\n" << 0 << u"60 62 64 65"_s;
    QTest::newRow("second of two sharing a number") << "X:1\n" + header + "CDEF|]\n\nX:1\n" + header
            + "GABc|]\n" << 1 << u"67 69 71 72"_s;
    // The first tune has an empty number and is still converted, because its copy carries a number
    // of its own.
    QTest::newRow("no number") << "X:\n" + header + "CCCC|]\n\nX:99999999999\n" + header
            + "CDEF|GABc|]\n" << 0
                               << u"60 60 60 60"_s;
    // 99999999999 does not fit in an int; the copy of this tune is renumbered, so abc2midi still
    // converts it.
    QTest::newRow("number too large for abc2midi") << "X:\n" + header + "CCCC|]\n\nX:99999999999\n"
            + header + "CDEF|GABc|]\n" << 1 << u"60 62 64 65 67 69 71 72"_s;
    // The file header before X:5 goes to abc2midi with the tune; K:G sharpens F, hence 66 rather
    // than 65.
    QTest::newRow("after a file header")
        << "%abc-2.1\nL:1/8\n\nX:5\nT:Tune\nM:3/4\nK:G\nFGA|]\n"_ba << 0 << u"66 67 69"_s;
}

void TestAbcConversion::tunes()
{
    QFETCH(QByteArray, abc);
    QFETCH(int, tune);
    QFETCH(QString, pitches);
    if (QStandardPaths::findExecutable(u"abc2midi"_s).isEmpty() || !midireading::midoAvailable())
        QSKIP("needs abc2midi (abcmidi) and /usr/bin/python3 with python3-mido");
    // An empty `abc` column means the installed demo file; any other text is written to tune.abc
    // first.
    const QString path = abc.isEmpty() ? demoAbc : abcFile(abc);
    if (!QFile::exists(path))
        QSKIP("needs the examples of abcmidi");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QList<imports::AbcTune> tunes = imports::abcTunes(bytes);
    // The row's index must lie in the listed tunes, or at() below would read past the end.
    QVERIFY(tune < tunes.size());

    NoProgress progress;
    const std::optional<files::AbcConversion> conversion = files::convertAbcTune(
        path, imports::abcTuneCopy(bytes, tunes.at(tune)), imports::abcCopyNumber, progress);
    QVERIFY(conversion);
    // "MThd" is the tag that opens a standard MIDI file.
    QVERIFY(conversion->midi.startsWith("MThd"));
    QCOMPARE(conversion->messages, QStringList());
    const QString midiPath = m_dir.filePath(u"tune.mid"_s);
    // mido reads from a file, so the MIDI is written to disk before its pitches are taken.
    QVERIFY(writeBytes(midiPath, conversion->midi));
    QString error;
    QCOMPARE(pitchesOf(midiPath, &error), pitches);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(nothingLeftInTemp());
}

// abc2midi can report errors and warnings and still write the notes it understood: the first few
// come back with them.
void TestAbcConversion::errorsOfATuneConverted()
{
    if (QStandardPaths::findExecutable(u"abc2midi"_s).isEmpty())
        QSKIP("needs abc2midi (abcmidi)");
    NoProgress progress;
    const std::optional<files::AbcConversion> conversion = files::convertAbcTune(
        u"tune.abc"_s, "X:1\nT:Broken\nL:1/4\nK:C\nCD&&E $$F|]\n", 1, progress);
    QVERIFY(conversion);
    QVERIFY(conversion->midi.startsWith("MThd"));
    QVERIFY2(!conversion->messages.isEmpty(), "abc2midi said nothing");
    // Every message kept must begin with Error or Warning, so the other lines abc2midi prints are
    // not among them.
    for (const QString &message : conversion->messages)
        QVERIFY2(
            message.startsWith(u"Error") || message.startsWith(u"Warning"), qPrintable(message));
}

void TestAbcConversion::messagesKept_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QStringList>("messages");
    // Lines that are neither errors nor warnings, the version line included, leave no message.
    QTest::newRow("none") << "4.84 abc2midi\nwriting MIDI file tune.mid\n"_ba << QStringList();
    QTest::newRow("errors and warnings among the rest")
        << "4.84 abc2midi\nWarning in line-char 5-2 : odd\nwriting\nError in line-char 6-0 : "
           "bad\n"_ba
        << QStringList { u"Warning in line-char 5-2 : odd"_s, u"Error in line-char 6-0 : bad"_s };
    // Twenty equal warnings come back as only files::abcMessagesKept copies of that line.
    QTest::newRow("only the first few") << QByteArray("Warning: w\n").repeated(20)
                                        << QStringList(files::abcMessagesKept, u"Warning: w"_s);
    // "Error: " is 7 characters, so with 193 x's the kept line is 200 characters long, then an
    // ellipsis stands for the 807 cut off.
    QTest::newRow("a long line shortened") << "Error: " + QByteArray(1000, 'x')
            + '\n' << QStringList { u"Error: "_s + QString(193, u'x') + u'…' };
}

void TestAbcConversion::messagesKept()
{
    QFETCH(QByteArray, output);
    QFETCH(QStringList, messages);
    const QString outputFile = m_dir.filePath(u"output.txt"_s);
    QVERIFY(writeBytes(outputFile, output));
    // The script prints the row's output as abc2midi would and writes "MThd" to the MIDI file, so
    // the conversion succeeds and only the messages differ between rows.
    useFakeAbc2midi("cat '" + QFile::encodeName(outputFile) + "'; printf 'MThd' > \"$5\"");
    NoProgress progress;
    const std::optional<files::AbcConversion> conversion
        = files::convertAbcTune(u"tune.abc"_s, "X:1\nK:C\nC\n", 1, progress);
    QVERIFY(conversion);
    // The MIDI is exactly the four bytes the script wrote, so it is read from the fifth argument's
    // file.
    QCOMPARE(conversion->midi, "MThd"_ba);
    QCOMPARE(conversion->messages, messages);
}

void TestAbcConversion::failures_data()
{
    // `number` is the tune number asked for, `timeLimit` is in milliseconds, and each string in
    // `message` must appear somewhere in the error.
    QTest::addColumn<QByteArray>("fakeAbc2midi");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("timeLimit");
    QTest::addColumn<QStringList>("message");
    // Long enough for the real abc2midi however busy the machine; the hanging one gets 0.2 s.
    const int limit = int(files::abcConversionTimeLimit.count());
    // Runs the installed abc2midi with the same arguments; rows using it are skipped when it is
    // absent.
    const QByteArray real = "exec /usr/bin/abc2midi \"$@\"";
    QTest::newRow("abc2midi missing")
        << QByteArray() << 1 << limit
        << QStringList { u"ABC を読むには abcmidi をインストールしてください"_s };
    // The text holds only X:1, so asking for 99 makes abc2midi write nothing; its own "No tune
    // processed" is carried into the message.
    QTest::newRow("tune number not in the file")
        << real << 99 << limit
        << QStringList { u"abc2midi は曲 99 (X:99) の MIDI を書きませんでした:\n"_s,
               u"No tune processed"_s };
    // The script fails with code 3; the message gives that code and, after it, the first Error
    // line, not the Warning before it.
    QTest::newRow("abc2midi fails")
        << "echo '4.84 abc2midi'; echo 'Warning: first'; echo 'Error in line-char 2-0 : boom'; "
           "echo 'Error again'; exit 3"_ba
        << 1 << limit
        << QStringList {
               u"abc2midi が終了コード 3 で失敗しました:\nError in line-char 2-0 : boom"_s
           };
    // With no Error line to quote, the message still quotes what the program wrote, here its line
    // on stderr.
    QTest::newRow("fails saying no error")
        << "echo 'first words'; echo 'last words' >&2; exit 2"_ba << 1 << limit
        << QStringList { u"終了コード 2 で失敗しました:\nlast words"_s };
    // The shell sends itself SIGSEGV, so it ends by a signal rather than with an exit code.
    QTest::newRow("abc2midi crashes")
        << "kill -SEGV $$"_ba << 1 << limit << QStringList { u"abc2midi が異常終了しました。"_s };
    // exec keeps the shell's pid for sleep, so the pid file names the very process that must be
    // stopped; the 200 ms limit appears as "0.2" seconds in the message.
    QTest::newRow("abc2midi hangs")
        << "echo $$ > \"$(dirname \"$0\")/pid\"; exec sleep 600"_ba << 1 << 200
        << QStringList { u"abc2midi が 0.2 秒たっても終わらないので止めました。"_s };
    // ": >" creates the output file with no bytes in it.
    QTest::newRow("empty output") << ": > \"$5\""_ba << 1 << limit
                                  << QStringList { u"曲 1 (X:1) の MIDI を書きませんでした。"_s };
    // 33554433 is 32 × 1024 × 1024 + 1, the smallest size past the 32 MiB limit.
    QTest::newRow("output larger than 32 MiB")
        << "head -c 33554433 /dev/zero > \"$5\""_ba << 1 << limit
        << QStringList { u"abc2midi の書いた MIDI が大きすぎます。読めるのは 32 MiB までです。"_s };
}

void TestAbcConversion::failures()
{
    QFETCH(QByteArray, fakeAbc2midi);
    QFETCH(int, number);
    QFETCH(int, timeLimit);
    QFETCH(QStringList, message);
    // Only rows that exec the installed abc2midi need it; the fake scripts run with /bin/sh alone.
    if (fakeAbc2midi.contains("/usr/bin/abc2midi") && !QFile::exists(u"/usr/bin/abc2midi"_s))
        QSKIP("needs abc2midi (abcmidi)");
    const QString path = m_dir.filePath(u"tune.abc"_s);
    useFakeAbc2midi(fakeAbc2midi);

    NoProgress progress;
    QElapsedTimer running;
    running.start();
    // Each row must end in a CommandError; a conversion that returns at all fails the row.
    try {
        files::convertAbcTune(path, "X:1\nT:Tune\nL:1/4\nK:C\nCDEF|]\n", number, progress,
            std::chrono::milliseconds(timeLimit));
        QFAIL("the conversion did not fail");
    } catch (const CommandError &error) {
        // Each error opens with the file's path in 「」 and a fixed line, then the row's parts
        // follow somewhere after.
        QVERIFY2(error.message().startsWith(u"「" + path + u"」を読み込めません。\n"),
            qPrintable(error.message()));
        for (const QString &part : message)
            QVERIFY2(error.message().contains(part), qPrintable(error.message()));
    }
    // However slow the machine, no row waits for the script's sleep.
    QVERIFY(running.elapsed() < 60000);
    QFile pid(m_dir.filePath(u"bin/pid"_s));
    // Only the hanging row writes a pid file this time; its sleeping process must have been
    // killed, not left running.
    if (pid.open(QIODevice::ReadOnly))
        QVERIFY(processGone(pid.readAll()));
    // The temporary folder must be empty after a failure too.
    QVERIFY(nothingLeftInTemp());
}

void TestAbcConversion::cancelStopsIt()
{
    useFakeAbc2midi("echo $$ > \"$(dirname \"$0\")/pid\"; exec sleep 600");
    QFile pid(m_dir.filePath(u"bin/pid"_s));
    CancellingProgress progress(pid.fileName());
    // With a 60 s limit far past the cancel, the empty result comes from the cancel; a timeout
    // would have thrown a CommandError instead.
    QVERIFY(!files::convertAbcTune(u"tune.abc"_s, "X:1\nK:C\nC\n", 1, progress, 60s));
    // The pid file must exist, since the cancel waits for the script to write it.
    QVERIFY(pid.open(QIODevice::ReadOnly));
    QVERIFY(processGone(pid.readAll()));
    QVERIFY(nothingLeftInTemp());
}

// No GUI is needed; the event loop still runs for QTest::qWait and the processes.
QTEST_GUILESS_MAIN(TestAbcConversion)
#include "tst_abcconversion.moc"
