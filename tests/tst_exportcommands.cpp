// The export commands of the File menu, driven through the window's menu items with every dialog
// answered by the test: the dialog and the name offered, the name rule with each export's
// extension, a score left exactly as it was, and the faults of the disk, which the practice
// record's CSV meets on the same path.
#include "app/applicationtitle.h"
#include "export/midifile.h"
#include "export/musicxml.h"
#include "tests/support/formfixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using Answer = UserPrompts::Answer;

namespace {

const QByteArray scoreBytes = QByteArray::fromHex("2083682882533a82d3290d0a"); // " ド(４:ふ)" CR LF

// Returns the whole file, or the marker "<missing>" when the file cannot be opened for reading. A
// check that a file was never written then fails with readable output, and the marker never
// matches real export bytes.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// True only when the open, a write of every byte and the flush all succeed, so a short write
// counts as a failure. init and the fault tests use it to lay down earlier files that must
// survive.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// What each export's file starts with.
QByteArray signatureOf(const QString &action)
{
    if (action == u"exportMidi1")
        return "MThd";
    if (action == u"exportPdf1")
        return "%PDF";
    // Any other action, exportMusicXml1 among them, is expected to begin with an XML declaration.
    return "<?xml";
}

} // namespace

// Each test builds its own FormFixture. Because init runs before every test function and before
// every data row, each row starts from a fresh folder holding tune.txt alone.
class TestExportCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void writesUnderTheNameRule_data();
    void writesUnderTheNameRule();
    void cancelWritesNothing();
    void asksBeforeReplacingAnotherFile();
    void asksBeforeReplacingAnEarlierExport_data();
    void asksBeforeReplacingAnEarlierExport();
    void soundsAtThePlayMenusTempoAndKey_data();
    void soundsAtThePlayMenusTempoAndKey();
    void diskFaultsKeepTheOldFile_data();
    void diskFaultsKeepTheOldFile();
    void otherUserFaults_data();
    void otherUserFaults();

private:
    // Replaced in init for every row. Resetting the pointer destroys the previous QTemporaryDir,
    // which by default removes its folder, so files from one row cannot reach the next.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void TestExportCommands::init()
{
    // The file counts later depend on tune.txt being the only file before an export: two after an
    // export at the end of writesUnderTheNameRule, tune.txt alone after cancelWritesNothing.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(writeBytes(path(u"tune.txt"_s), scoreBytes));
}

void TestExportCommands::writesUnderTheNameRule_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("opened"); // the score was opened from tune.txt
    QTest::addColumn<QString>("filter");
    // Built into the expected log entry: "save " plus the path of this name, or "save " alone for
    // a score that was never opened.
    QTest::addColumn<QString>("offered"); // "" when the score has no name
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("MusicXML of an opened score, name taken")
        << "exportMusicXml1" << true << "MusicXML (*.musicxml)"
        << "tune.musicxml"
        << "tune.musicxml"
        << "tune.musicxml";
    // A name without an extension gets the export's extension appended, so "song" becomes
    // "song.musicxml".
    QTest::newRow("MusicXML without extension")
        << "exportMusicXml1" << false << "MusicXML (*.musicxml)"
        << ""
        << "song"
        << "song.musicxml";
    // The expected name keeps only what comes before the first dot: "my.song.xml" is written as
    // "my.musicxml".
    QTest::newRow("MusicXML under another extension")
        << "exportMusicXml1" << true << "MusicXML (*.musicxml)"
        << "tune.musicxml"
        << "my.song.xml"
        << "my.musicxml";
    QTest::newRow("MIDI of an opened score, name taken") << "exportMidi1" << true << "MIDI (*.mid)"
                                                         << "tune.mid"
                                                         << "tune.mid"
                                                         << "tune.mid";
    QTest::newRow("PDF of an opened score, another name") << "exportPdf1" << true << "PDF (*.pdf)"
                                                          << "tune.pdf"
                                                          << "printed"
                                                          << "printed.pdf";
    // The base keeps its capitals while the extension is written in lower case: "SONG.MID" becomes
    // "SONG.mid".
    QTest::newRow("MIDI in capitals") << "exportMidi1" << false << "MIDI (*.mid)"
                                      << ""
                                      << "SONG.MID"
                                      << "SONG.mid";
}

void TestExportCommands::writesUnderTheNameRule()
{
    QFETCH(QString, action);
    QFETCH(bool, opened);
    QFETCH(QString, filter);
    QFETCH(QString, offered);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    FormFixture fixture;
    if (opened) {
        // The file name is queued before Load1 so the open dialog returns tune.txt, and the
        // offered export name is built from that name.
        fixture.prompts->fileNames << path(u"tune.txt"_s);
        fixture.trigger("Load1");
    }
    // Setting the changed mark by hand lets the test show, near the end, that the export leaves it
    // set.
    fixture.memo()->setModified(true);
    const QString before = fixture.memo()->text();
    // Clearing the log and the filters drops the entries left by the open, so the comparisons
    // below see only the export's own dialog.
    fixture.prompts->log.clear();
    fixture.prompts->filters.clear();
    fixture.prompts->fileNames << path(chosen);

    fixture.trigger(action.toLatin1().constData());
    // Exactly one entry is expected: no replace question, because no file has the written name
    // yet.
    QCOMPARE(fixture.prompts->log,
        QStringList { u"save "_s + (offered.isEmpty() ? QString() : path(offered)) });
    QCOMPARE(fixture.prompts->filters, QStringList { filter });
    // On a mismatch the first 20 bytes are printed, which is enough to see which kind of file was
    // written instead.
    QVERIFY2(readBytes(path(written)).startsWith(signatureOf(action)),
        readBytes(path(written)).left(20).constData());
    // When the rule renames the file, the name typed in the dialog must not have been created as
    // well.
    if (chosen != written)
        QVERIFY(!QFile::exists(path(chosen)));
    // The score, its changed mark and its file are as they were.
    QCOMPARE(fixture.memo()->text(), before);
    QVERIFY(fixture.memo()->isModified());
    QCOMPARE(readBytes(path(u"tune.txt"_s)), scoreBytes);
    // Exactly two files: tune.txt and the one export.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 2);
}

void TestExportCommands::cancelWritesNothing()
{
    FormFixture fixture;
    // Each export is given an empty name, which cancels it. The single No is what the print
    // command's prompt receives.
    fixture.prompts->fileNames << QString() << QString() << QString();
    fixture.prompts->answers << Answer::No;
    fixture.trigger("exportMusicXml1");
    fixture.trigger("exportMidi1");
    fixture.trigger("exportPdf1");
    fixture.trigger("print1");
    QCOMPARE(
        fixture.prompts->log, (QStringList { u"save "_s, u"save "_s, u"save "_s, u"print"_s }));
    // Nothing besides the score file appeared in the folder.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList { u"tune.txt"_s });
}

void TestExportCommands::asksBeforeReplacingAnotherFile()
{
    FormFixture fixture;
    // An earlier song.mid whose bytes are not MIDI, so any replacement shows.
    QVERIFY(writeBytes(path(u"song.mid"_s), "old"));
    // The typed "song.x" is written as "song.mid", which is a file other than the one named in the
    // dialog, so each export asks before replacing it.
    fixture.prompts->fileNames << path(u"song.x"_s) << path(u"song.x"_s);
    // The first export is declined and the second is accepted.
    fixture.prompts->answers << Answer::No << Answer::Yes;
    fixture.trigger("exportMidi1");
    QCOMPARE(readBytes(path(u"song.mid"_s)), QByteArray("old"));
    fixture.trigger("exportMidi1");
    QVERIFY(readBytes(path(u"song.mid"_s)).startsWith("MThd"));
    // The replace question was asked on both exports.
    QCOMPARE(fixture.prompts->log.filter(u"yesno"_s).size(), 2);
}

void TestExportCommands::asksBeforeReplacingAnEarlierExport_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("replace"); // the answer to the question
    QTest::newRow("MIDI, kept") << "exportMidi1"
                                << ".mid" << false;
    QTest::newRow("MIDI, replaced") << "exportMidi1"
                                    << ".mid" << true;
    QTest::newRow("MusicXML, kept") << "exportMusicXml1"
                                    << ".musicxml" << false;
    QTest::newRow("MusicXML, replaced") << "exportMusicXml1"
                                        << ".musicxml" << true;
    QTest::newRow("PDF, kept") << "exportPdf1"
                               << ".pdf" << false;
    QTest::newRow("PDF, replaced") << "exportPdf1"
                                   << ".pdf" << true;
}

// tune.v1.txt and tune.v2.txt are both offered the export tune.<extension>: accepting the name
// offered for the second must not replace the first one's export unasked.
void TestExportCommands::asksBeforeReplacingAnEarlierExport()
{
    QFETCH(QString, action);
    QFETCH(QString, extension);
    QFETCH(bool, replace);
    // The second score holds twice the notes, so its export differs from the first, which the
    // replace branch checks.
    QVERIFY(writeBytes(path(u"tune.v1.txt"_s), scoreBytes));
    QVERIFY(writeBytes(path(u"tune.v2.txt"_s), scoreBytes + scoreBytes));
    const QString exported = path(u"tune"_s + extension);
    FormFixture fixture;
    // First round: open tune.v1.txt, then accept the offered tune.<extension>. That file does not
    // exist yet, so no question is expected.
    fixture.prompts->fileNames << path(u"tune.v1.txt"_s) << exported;
    fixture.trigger("Load1");
    fixture.trigger(action.toLatin1().constData());
    const QByteArray first = readBytes(exported);
    QVERIFY(first.startsWith(signatureOf(action)));
    QVERIFY(fixture.prompts->log.filter(u"yesno"_s).isEmpty());

    // Second round: open tune.v2.txt, then accept the same offered name. This time the earlier
    // export exists, and the queued answer is for the replace question.
    fixture.prompts->fileNames << path(u"tune.v2.txt"_s) << exported;
    fixture.prompts->answers << (replace ? Answer::Yes : Answer::No);
    fixture.trigger("Load1");
    // Cleared after the open, so the log holds just the save dialog and the question.
    fixture.prompts->log.clear();
    fixture.trigger(action.toLatin1().constData());
    QCOMPARE(fixture.prompts->log,
        (QStringList { u"save "_s + exported,
            u"yesno 「tune"_s + extension + u"」は既にあります。置き換えますか？"_s }));
    if (replace) {
        QVERIFY(readBytes(exported).startsWith(signatureOf(action)));
        // A new file is written only on Yes; with two different scores its bytes must change.
        QVERIFY(readBytes(exported) != first);
    } else {
        QCOMPARE(readBytes(exported), first);
    }
}

void TestExportCommands::soundsAtThePlayMenusTempoAndKey_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("MIDI") << "exportMidi1";
    QTest::newRow("MusicXML") << "exportMusicXml1";
}

// The file holds what the 再生 menu would play: its tempo, and the holes as a harmonica in G
// sounds them, five semitones below C.
void TestExportCommands::soundsAtThePlayMenusTempoAndKey()
{
    QFETCH(QString, action);
    FormFixture fixture;
    const QString score = u" ド(４:ふ) レb(４:すB)--"_s;
    // The score has one plain note and one bent note lasting three beats' worth of marks.
    fixture.memo()->loadText(score);
    // 60 is the number the tempo1 prompt receives.
    fixture.prompts->numbers << 60;
    fixture.trigger("tempo1");
    fixture.trigger("harpKeyG1");
    // "tune.out" goes through the name rule and is written as tune.mid or tune.musicxml, which are
    // the files read below.
    const QString file = path(u"tune.out"_s);
    fixture.prompts->fileNames << file;
    fixture.trigger(action.toLatin1().constData());
    // The window's output must equal a direct call to the export library with tempo 60, a shift of
    // -5 and the title 無題. The two calls take their arguments in different orders.
    if (action == u"exportMidi1")
        QCOMPARE(readBytes(path(u"tune.mid"_s)), exports::scoreAsMidi(score, 60, -5, u"無題"_s));
    else
        QCOMPARE(readBytes(path(u"tune.musicxml"_s)),
            exports::scoreAsMusicXml(score, u"無題"_s, 60, -5));
}

void TestExportCommands::diskFaultsKeepTheOldFile_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason"); // how the message ends
    // qt_error_string gives the system's own text for ENOSPC, so the expected ending matches
    // whatever wording the platform uses.
    QTest::newRow("MusicXML onto a full disk") << "exportMusicXml1"
                                               << "full" << qt_error_string(ENOSPC);
    QTest::newRow("MIDI onto a full disk") << "exportMidi1"
                                           << "full" << qt_error_string(ENOSPC);
    QTest::newRow("MusicXML into a read-only folder") << "exportMusicXml1"
                                                      << "read-only"
                                                      << "is not writable";
    QTest::newRow("MIDI into a read-only folder") << "exportMidi1"
                                                  << "read-only"
                                                  << "is not writable";
    QTest::newRow("PDF onto a full disk") << "exportPdf1"
                                          << "full" << qt_error_string(ENOSPC);
}

// A small file system that the test mounts: filled up, or made read-only, which stops even root
// from writing into its folder.
void TestExportCommands::diskFaultsKeepTheOldFile()
{
    QFETCH(QString, action);
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    // Mounting a file system is possible only as root, so the test is skipped for other users.
    if (geteuid() != 0)
        QSKIP("mounting a small file system needs root");
    const QString mountPoint = path(u"small-disk"_s);
    QVERIFY(QDir().mkpath(mountPoint));
    // A 64 KiB tmpfs on a folder inside the temporary folder. If the mount fails, the test is
    // skipped rather than failed.
    if (QProcess::execute(
            u"mount"_s, { u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=64k"_s, u"tmpfs"_s, mountPoint })
        != 0)
        QSKIP("cannot mount a tmpfs here");
    // Unmounts on every way out of the function, including a failed check that returns early, so
    // the tmpfs never outlives the test.
    auto unmount = qScopeGuard([&] { QProcess::execute(u"umount"_s, { mountPoint }); });
    // The path already carries the export's own extension, so the name rule keeps it and the
    // export targets the old file.
    const QString extension = action == u"exportMidi1" ? u".mid"_s
        : action == u"exportPdf1"                      ? u".pdf"_s
                                                       : u".musicxml"_s;
    const QString file = mountPoint + u"/song" + extension;
    // The earlier export is written before the fault is set up, so it exists either way.
    QVERIFY(writeBytes(file, "old export"));
    if (fault == u"full") {
        QFile filler(mountPoint + u"/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        // Writes 4 KiB blocks until a write or a flush falls short, which leaves the small disk
        // full. The filler is closed when the branch ends.
        while (filler.write(block) == block.size() && filler.flush()) { }
    } else {
        // Remounting read-only after the old file exists keeps that file readable while blocking
        // every write, root's included.
        QCOMPARE(QProcess::execute(u"mount"_s, { u"-o"_s, u"remount,ro"_s, mountPoint }), 0);
    }

    FormFixture fixture;
    // 800 spaces and 400 notes make the export large enough that it cannot fit in whatever space
    // the filler left.
    fixture.memo()->loadText(QString(800, u' ') + u" ド(４:ふ)"_s.repeated(400));
    fixture.prompts->fileNames << file;
    fixture.prompts->answers << Answer::Yes; // to replacing the old export
    fixture.trigger(action.toLatin1().constData());
    // Three entries: the save dialog, the replace question and the error. The error is the third.
    QCOMPARE(fixture.prompts->log.size(), 3);
    const QString error = fixture.prompts->log.at(2);
    // The error caption is the application title, then "|", then the cannot-save line naming the
    // file, then a line break, with the system reason at the end.
    QVERIFY2(error.startsWith(u"error "_s + applicationTitle(QApplication::applicationFilePath())
                 + u"|「" + file + u"」を保存できません。\n")
            && error.endsWith(reason),
        qPrintable(error));
    // The failed export left the old bytes untouched rather than cutting the file short.
    QCOMPARE(readBytes(file), QByteArray("old export"));
    // On the full disk the song and the filler remain; on the read-only one only the song. Hidden
    // files are counted too, so any leftover file would change the count.
    QCOMPARE(
        QDir(mountPoint).entryList(QDir::Files | QDir::Hidden).size(), fault == u"full" ? 2 : 1);
}

void TestExportCommands::otherUserFaults_data()
{
    QTest::addColumn<QString>("kind"); // export_tool's first argument
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("folderMode"); // octal permissions of the folder
    QTest::addColumn<QString>("fileMode");
    QTest::newRow("MusicXML into a folder the user may not write") << "musicxml"
                                                                   << ".musicxml"
                                                                   << "0555"
                                                                   << "0666";
    // A writable folder, but a file that only allows reading.
    QTest::newRow("MIDI over a file the user may not write") << "midi"
                                                             << ".mid"
                                                             << "0777"
                                                             << "0444";
    QTest::newRow("PDF into a folder the user may not write") << "pdf"
                                                              << ".pdf"
                                                              << "0555"
                                                              << "0666";
    // The practice record's CSV goes through the same tool and the same saving path as the
    // exports.
    QTest::newRow("a practice record's CSV into a folder the user may not write") << "csv"
                                                                                  << ".csv"
                                                                                  << "0555"
                                                                                  << "0666";
    QTest::newRow("a practice record's CSV over a file the user may not write") << "csv"
                                                                                << ".csv"
                                                                                << "0777"
                                                                                << "0444";
}

// The export as the unprivileged user, from a copy of the tool that user can run, since root
// ignores permissions.
void TestExportCommands::otherUserFaults()
{
    QFETCH(QString, kind);
    QFETCH(QString, extension);
    QFETCH(QString, folderMode);
    QFETCH(QString, fileMode);
    // Switching to another user needs root, so the test is skipped for other users.
    if (geteuid() != 0)
        QSKIP("running the export as another user needs root");
    // QTemporaryDir creates its folder for its owner only. Opening it to 0755 lets nobody reach
    // the tool and the folder inside it.
    QCOMPARE(QProcess::execute(u"chmod"_s, { u"0755"_s, m_dir->path() }), 0);
    const QString tool = path(u"export_tool"_s);
    // The tool is copied from EXPORT_TOOL into the opened folder, where the unprivileged user can
    // run it.
    QVERIFY(QFile::copy(QStringLiteral(EXPORT_TOOL), tool));
    QCOMPARE(QProcess::execute(u"chmod"_s, { u"0755"_s, tool }), 0);
    const QString folder = path(u"folder"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + u"/song" + extension;
    QVERIFY(writeBytes(file, "old export"));
    QCOMPARE(QProcess::execute(u"chmod"_s, { fileMode, file }), 0);
    QCOMPARE(QProcess::execute(u"chmod"_s, { folderMode, folder }), 0);
    // Sets the folder back to 0777 on every way out, whichever check fails first.
    auto restore = qScopeGuard([&] { QProcess::execute(u"chmod"_s, { u"0777"_s, folder }); });

    QProcess process;
    // setpriv runs the copied tool as nobody/nogroup with supplementary groups cleared, passing
    // the kind of output and the target file.
    process.start(u"setpriv"_s,
        { u"--reuid=nobody"_s, u"--regid=nogroup"_s, u"--clear-groups"_s, tool, kind, file });
    // Waits at most 60 seconds for the tool to finish.
    QVERIFY(process.waitForFinished(60000));
    const QString message = QString::fromUtf8(process.readAllStandardError());
    // Exit code 1 and the cannot-save line on standard error are the tool's reported failure.
    QCOMPARE(process.exitCode(), 1);
    QVERIFY2(message.contains(u"「" + file + u"」を保存できません。"), qPrintable(message));
    QCOMPARE(readBytes(file), QByteArray("old export"));
    // Only the old file remains; hidden files count too, so no stray file was left behind.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

QTEST_MAIN(TestExportCommands)
#include "tst_exportcommands.moc"
