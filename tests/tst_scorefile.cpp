// Score files on real file systems: byte-for-byte round trips, line breaks, and every way a read
// or a save can fail without touching the file on disk.
#include "controls/commanderror.h"
#include "controls/memo.h"
#include "files/scorefile.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened yields the marker text rather than an empty array, so a failed read
// cannot pass as the expected empty file.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

// True only if the open succeeded and every byte was written. The QFile closes on return, so the
// bytes are written out before the code under test opens the path.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Opens the file into a text area and saves the area's text, as a user who changes nothing.
QByteArray openAndSave(const QString &path, const QString &savedPath)
{
    // The text goes through Memo's loadText and text, so the round trip covers what the text area
    // does to the read text, not only the file functions.
    Memo memo;
    memo.loadText(files::readScoreFile(path));
    files::writeScoreFile(savedPath, memo.text());
    return readBytes(savedPath);
}

// Runs the program's read or write as the unprivileged user, from a copy of the tool that user
// can execute. Returns the exit code; the message goes to *message.
int runAsNobody(const QTemporaryDir &dir, const QStringList &arguments, QString *message)
{
    // The tool is copied once into the temporary directory and made readable and executable by
    // others, because the unprivileged user must be able to run it.
    const QString tool = dir.filePath(QStringLiteral("scorefile_tool"));
    if (!QFileInfo::exists(tool)) {
        QFile::copy(QStringLiteral(SCOREFILE_TOOL), tool);
        QFile::setPermissions(
            tool, QFile::permissions(tool) | QFileDevice::ExeOther | QFileDevice::ReadOther);
    }
    QProcess process;
    // setpriv sets the real and effective user to nobody, the group to nogroup and drops
    // supplementary groups. That way the faults are met without root's rights, which would pass
    // the permission checks.
    process.start(QStringLiteral("setpriv"),
        QStringList { QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
            QStringLiteral("--clear-groups"), tool }
            + arguments);
    process.waitForFinished(60000);
    *message = QString::fromUtf8(process.readAllStandardError());
    // A crashed tool gives -1 instead of its exit code, and no caller expects -1.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void openToAll(const QString &path)
{
    // Mode 0755: the owner keeps all rights, and group and others may read and enter. The nobody
    // process can reach the tool and the folders, while writing into a folder depends on the mode
    // each row sets.
    QFile::setPermissions(path,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
            | QFileDevice::ExeOther);
}

} // namespace

class TestScoreFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void roundTrip_data();
    void roundTrip();
    void lineBreaksBecomeCrLf_data();
    void lineBreaksBecomeCrLf();
    void writesNoByteOrderMarkAndNoFinalBreak();
    void saveThroughSymlinkKeepsLink();
    void unencodableCharacterRefusedBeforeWriting_data();
    void unencodableCharacterRefusedBeforeWriting();
    void nonFilesCannotBeOpened_data();
    void nonFilesCannotBeOpened();
    void tooLargeFileIsRefused();
    void fullDiskKeepsOldFile_data();
    void fullDiskKeepsOldFile();
    void otherUserFaults_data();
    void otherUserFaults();

private:
    // One temporary directory serves every test and every row. Names such as out.txt are reused,
    // so each row overwrites what an earlier one left there.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
};

void TestScoreFile::initTestCase()
{
    // Stops the run before any test tries to write into a directory that was not made.
    QVERIFY(m_dir.isValid());
    // Opened so the process run as nobody in otherUserFaults can reach the copied tool and the
    // per-row folders inside.
    openToAll(m_dir.path());
}

// Each row's bytes must come back unchanged after a read and save. Besides plain text, the rows
// hold bytes no character starts, lead bytes cut off by a line break, by the end of the file or by
// an invalid trail, and a NUL. Whatever reading maps these to, saving must map it back.
void TestScoreFile::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii lines") << QByteArray("abc\r\ndef\r\n");
    QTest::newRow("note tokens") << QByteArray::fromHex(
        "2083682882533a82d32920838c2882533a82b7292d2d0d0a");
    QTest::newRow("half-width katakana and flats")
        << QByteArray::fromHex("20cc a7 62 28 82 54 3a 82 b7 42 29 20 d0 62 0d 0a");
    QTest::newRow("user-defined and NEC codes") << QByteArray::fromHex("f040f9fc87400d0a");
    QTest::newRow("bytes no character starts")
        << QByteArray::fromHex("80a0fdfeff0d0a00410009ff0d0a");
    QTest::newRow("stray lead byte before CR LF") << QByteArray::fromHex("41810d0a42");
    QTest::newRow("lead byte at the very end") << QByteArray::fromHex("4142e0");
    QTest::newRow("lead byte before an invalid trail") << QByteArray::fromHex("817f8120");
    QTest::newRow("NUL inside a line") << QByteArray("a\0b\r\n", 5);
    QTest::newRow("control characters") << QByteArray("\x01\x1b\x7f\t\r\n");
    // An empty file must save as empty; readBytes' marker keeps this apart from an unreadable
    // output.
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("only line breaks") << QByteArray("\r\n\r\n\r\n");
}

void TestScoreFile::roundTrip()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(writeBytes(path(QStringLiteral("in.txt")), bytes));
    QCOMPARE(openAndSave(path(QStringLiteral("in.txt")), path(QStringLiteral("out.txt"))), bytes);
}

// Any lone CR, lone LF or CR LF is saved as CR LF. LF followed by CR counts as two breaks, and a
// missing final break is not added.
void TestScoreFile::lineBreaksBecomeCrLf_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("LF only") << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n");
    QTest::newRow("CR only") << QByteArray("a\rb\r") << QByteArray("a\r\nb\r\n");
    QTest::newRow("mixed") << QByteArray("a\rb\nc\r\nd") << QByteArray("a\r\nb\r\nc\r\nd");
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QByteArray("a\r\n\r\nb");
    // A lead byte followed by 0x0A: the 0x0A is still read as a line break, so the save puts a CR
    // before it.
    QTest::newRow("second byte 0x0A is never a trail byte")
        << QByteArray::fromHex("830a83") << QByteArray::fromHex("830d0a83");
}

void TestScoreFile::lineBreaksBecomeCrLf()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, saved);
    QVERIFY(writeBytes(path(QStringLiteral("breaks.txt")), bytes));
    QCOMPARE(
        openAndSave(path(QStringLiteral("breaks.txt")), path(QStringLiteral("out.txt"))), saved);
}

void TestScoreFile::writesNoByteOrderMarkAndNoFinalBreak()
{
    files::writeScoreFile(path(QStringLiteral("plain.txt")), QStringLiteral(" ド(４:ふ)\r\nレ"));
    QCOMPARE(readBytes(path(QStringLiteral("plain.txt"))),
        QByteArray::fromHex("2083682882533a82d3290d0a838c"));
}

void TestScoreFile::saveThroughSymlinkKeepsLink()
{
    const QString target = path(QStringLiteral("target.txt"));
    const QString link = path(QStringLiteral("link.txt"));
    QVERIFY(writeBytes(target, "old"));
    // The save must write through the link into target rather than replace the link with a regular
    // file, so both the link and target's new bytes are checked.
    QVERIFY(QFile::link(target, link));
    files::writeScoreFile(link, QStringLiteral("new"));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readBytes(target), QByteArray("new"));
}

// Each character has no Shift-JIS form. The message quotes a visible character in 「」 with its code
// point, and names an invisible one by code point with a note instead.
void TestScoreFile::unencodableCharacterRefusedBeforeWriting_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("named"); // how the message names it
    QTest::newRow("emoji") << "😀"
                           << "「😀」(U+1F600)";
    QTest::newRow("zero-width space") << "\u200B"
                                      << " U+200B (見えない文字)";
    QTest::newRow("line separator") << "\u2028"
                                    << " U+2028 (見えない文字)";
}

void TestScoreFile::unencodableCharacterRefusedBeforeWriting()
{
    QFETCH(QString, character);
    QFETCH(QString, named);
    const QString file = path(QStringLiteral("kept.txt"));
    // The file already holds a score, so the check at the end can show the refused save left it
    // untouched.
    QVERIFY(writeBytes(file, "old score"));
    try {
        files::writeScoreFile(file, u"ド\r\nレ" + character + u"ミ");
        QFAIL("a character Shift-JIS cannot hold was saved");
    } catch (const CommandError &error) {
        QCOMPARE(error.message(),
            u"「" + file + u"」を保存できません。\n2 行目の文字" + named
                + u" は Shift-JIS で保存できません。");
    }
    QCOMPARE(readBytes(file), QByteArray("old score"));
}

void TestScoreFile::nonFilesCannotBeOpened_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "folder";
    QTest::newRow("named pipe, which would block a read") << "fifo";
    QTest::newRow("device") << "device";
}

void TestScoreFile::nonFilesCannotBeOpened()
{
    QFETCH(QString, kind);
    // The device row reads /dev/zero. The folder and fifo rows replace the target with a path
    // inside the temporary directory.
    QString target = QStringLiteral("/dev/zero");
    if (kind == u"folder") {
        target = path(QStringLiteral("folder.txt"));
        QVERIFY(QDir().mkpath(target));
    } else if (kind == u"fifo") {
        target = path(QStringLiteral("pipe.txt"));
        // A pipe already at that path is accepted, as long as mkfifo failed only because it
        // exists.
        QVERIFY(mkfifo(QFile::encodeName(target).constData(), 0600) == 0 || errno == EEXIST);
    }
    try {
        files::readScoreFile(target);
        QFAIL("a file that is no score was opened");
    } catch (const CommandError &error) {
        QVERIFY2(error.message().contains(target), qPrintable(error.message()));
    }
}

void TestScoreFile::tooLargeFileIsRefused()
{
    const QString file = path(QStringLiteral("large.txt"));
    {
        // Resizing an empty file makes it one byte over the limit without writing any data, so the
        // refusal is tested on size alone.
        QFile sparse(file);
        QVERIFY(sparse.open(QIODevice::WriteOnly));
        QVERIFY(sparse.resize(files::maximumScoreBytes + 1));
    }
    QVERIFY_THROWS_EXCEPTION(CommandError, files::readScoreFile(file));
    // Shrinking to exactly maximumScoreBytes must be accepted: the limit includes its own value.
    QFile::resize(file, files::maximumScoreBytes);
    // A file of exactly the limit opens; its NUL bytes each stand for themselves.
    QCOMPARE(files::readScoreFile(file).size(), 2 * files::maximumScoreBytes);
    // Removed so the large file takes no space from later tests in the shared directory.
    QFile::remove(file);
}

void TestScoreFile::fullDiskKeepsOldFile_data()
{
    QTest::addColumn<bool>("fillFirst");
    // The disk fills up in the middle of the save: the first write stores part of the text.
    QTest::newRow("save larger than the free space") << false;
    QTest::newRow("disk already full") << true;
}

void TestScoreFile::fullDiskKeepsOldFile()
{
    QFETCH(bool, fillFirst);
    if (geteuid() != 0)
        QSKIP("mounting a small file system needs root");
    const QString mountPoint = path(QStringLiteral("small-disk"));
    QVERIFY(QDir().mkpath(mountPoint));
    // A 64 KiB tmpfs fills quickly. The 200000-character save below is far larger than the whole
    // disk, so the save must fail partway or at once.
    if (QProcess::execute(QStringLiteral("mount"),
            { QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                QStringLiteral("size=64k"), QStringLiteral("tmpfs"), mountPoint })
        != 0)
        QSKIP("cannot mount a tmpfs here");
    // Unmounts on every way out once the mount succeeded, failed checks included, so the tmpfs
    // does not stay mounted inside the temporary directory.
    auto unmount
        = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), { mountPoint }); });
    const QString file = mountPoint + u"/score.txt";
    const QByteArray old(1000, 'o');
    QVERIFY(writeBytes(file, old));
    // Fill what is left of the disk, then ask for a save larger than any space freed.
    if (fillFirst) {
        QFile filler(mountPoint + u"/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        // Writes 4096-byte blocks until a write or flush comes up short, which here means the
        // tmpfs has no room left.
        while (filler.write(block) == block.size() && filler.flush()) { }
    }
    try {
        // Attempted while the 1000-byte old score is still on the disk, so the save must not
        // destroy it to make room.
        files::writeScoreFile(file, QString(200000, u'ド'));
        QFAIL("a save onto a full disk reported success");
    } catch (const CommandError &error) {
        QVERIFY2(error.message().contains(file), qPrintable(error.message()));
        // The system's own reason, in the words of every other failure.
        QVERIFY2(
            error.message().endsWith(u'\n' + qt_error_string(ENOSPC)), qPrintable(error.message()));
    }
    // The failed save must leave the old bytes exactly as they were.
    QCOMPARE(readBytes(file), old);
    // Nothing is left beside the old score (and the filler): no half-written temporary file.
    QCOMPARE(QDir(mountPoint).entryList(QDir::Files | QDir::Hidden).size(), fillFirst ? 2 : 1);
}

// Each mode fails the operation only for the unprivileged user. 0555 forbids creating files in the
// folder, 0444 forbids writing the file, and 0600 leaves the file readable only by its owner,
// root.
void TestScoreFile::otherUserFaults_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("folderMode"); // octal permissions of the folder
    QTest::addColumn<QString>("fileMode");
    QTest::newRow("save into folder the user may not write") << "write"
                                                             << "0555"
                                                             << "0666";
    QTest::newRow("save over file the user may not write") << "write"
                                                           << "0777"
                                                           << "0444";
    QTest::newRow("open file the user may not read") << "read"
                                                     << "0777"
                                                     << "0600";
}

void TestScoreFile::otherUserFaults()
{
    QFETCH(QString, operation);
    QFETCH(QString, folderMode);
    QFETCH(QString, fileMode);
    if (geteuid() != 0)
        QSKIP("running the save as another user needs root");
    // Each row gets its own folder, named after its data tag with spaces turned to dashes, so one
    // row's modes never touch another row's files.
    const QString folder = path(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + u"/score.txt";
    QVERIFY(writeBytes(file, "old score"));
    // The octal strings from the row are handed to chmod, which must exit with 0 before the run as
    // nobody.
    QCOMPARE(QProcess::execute(QStringLiteral("chmod"), { fileMode, file }), 0);
    QCOMPARE(QProcess::execute(QStringLiteral("chmod"), { folderMode, folder }), 0);

    QStringList arguments { operation, file };
    // A save needs the text to write; a read takes only the path.
    if (operation == u"write")
        arguments << QStringLiteral("new score");
    QString message;
    // Run as nobody, the tool must exit with 1, and its error output must name the file it could
    // not handle.
    QCOMPARE(runAsNobody(m_dir, arguments, &message), 1);
    QVERIFY2(message.contains(file), qPrintable(message));
    QCOMPARE(readBytes(file), QByteArray("old score"));
    // Only score.txt may remain in the folder, so a refused save left no temporary file beside it.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
    QProcess::execute(QStringLiteral("chmod"), { QStringLiteral("0777"), folder });
}

QTEST_MAIN(TestScoreFile)
#include "tst_scorefile.moc"
