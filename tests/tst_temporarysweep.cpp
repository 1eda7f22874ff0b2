// Removing the temporary folders of copies that have gone: a folder is removed only when nobody
// holds it, only when it is the current user's own and named as the program names them, and
// never through a symbolic link.
#include "controls/heldtemporarydir.h"
#include "files/temporarysweep.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The process id of a process that has ended.
qint64 endedProcessId()
{
    QProcess sleeper;
    sleeper.start(u"sleep"_s, { u"30"_s });
    if (!sleeper.waitForStarted())
        return 0;
    const qint64 pid = sleeper.processId();
    sleeper.kill();
    sleeper.waitForFinished();
    return pid;
}

// Writes, at path, the lock file that a copy killed while it held it leaves: this process's own
// lock file, as QLockFile writes it, naming a process that has ended.
bool writeStaleLock(const QString &path)
{
    const qint64 ended = endedProcessId();
    QByteArray contents;
    {
        QLockFile lock(path);
        QFile file(path);
        if (ended == 0 || !lock.tryLock(0) || !file.open(QIODevice::ReadOnly))
            return false;
        contents = file.readAll();
    }
    const qsizetype firstLineEnd = contents.indexOf('\n');
    if (firstLineEnd < 0 || contents.left(firstLineEnd) != QByteArray::number(qint64(::getpid())))
        return false;
    contents.replace(0, firstLineEnd, QByteArray::number(ended));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

bool setAge(const QString &path, int seconds)
{
    const timespec then { ::time(nullptr) - seconds, 0 };
    const timespec times[2] = { then, then };
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

} // namespace

class TestTemporarySweep : public QObject {
    Q_OBJECT

private slots:
    void init();
    void removesOnlyStaleFolders_data();
    void removesOnlyStaleFolders();
    void heldFolderHasItsLockUntilItGoes();

private:
    std::unique_ptr<QTemporaryDir> m_temp;
    QString path(const QString &name) const { return m_temp->filePath(name); }
};

void TestTemporarySweep::init()
{
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temp->isValid());
}

// The folder under the temporary folder, how it is made, and whether the sweep removes it.
void TestTemporarySweep::removesOnlyStaleFolders_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("removed");
    QTest::newRow("a stale lock") << "vintrope-Ab3dE9"
                                  << "stale" << true;
    QTest::newRow("a stale lock, years old") << "vintrope-000000"
                                             << "stale, old" << true;
    QTest::newRow("the lock of a running copy") << "vintrope-run123"
                                                << "held" << false;
    QTest::newRow("a running copy's lock, old") << "vintrope-run456"
                                                << "held, old" << false;
    QTest::newRow("no lock, unchanged for a minute") << "vintrope-old123"
                                                     << "old" << true;
    QTest::newRow("no lock, just made") << "vintrope-new123"
                                        << "new" << false;
    QTest::newRow("five letters") << "vintrope-abc12"
                                  << "stale" << false;
    QTest::newRow("seven letters") << "vintrope-abc1234"
                                   << "stale" << false;
    QTest::newRow("another program's") << "other-abc123"
                                       << "stale" << false;
    QTest::newRow("a symbolic link") << "vintrope-lnk123"
                                     << "link" << false;
    QTest::newRow("a plain file") << "vintrope-fil123"
                                  << "file" << false;
    QTest::newRow("another user's") << "vintrope-usr123"
                                    << "other user" << false;
}

void TestTemporarySweep::removesOnlyStaleFolders()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(bool, removed);
    const QString folder = path(name);
    const QString lockPath = folder + u'/' + HeldTemporaryDir::lockFileName();
    const QString target = path(u"elsewhere"_s);
    std::unique_ptr<QLockFile> held;
    if (kind == u"file") {
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (kind == u"link") {
        // The link leads to a folder that would be removed under its own name.
        QVERIFY(QDir().mkdir(target));
        QVERIFY(writeStaleLock(target + u'/' + HeldTemporaryDir::lockFileName()));
        QVERIFY(QFile::link(target, folder));
    } else {
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(QFile(folder + u"/QtProject.conf"_s).open(QIODevice::WriteOnly));
    }
    if (kind.startsWith(u"stale") || kind == u"other user")
        QVERIFY(writeStaleLock(lockPath));
    if (kind.startsWith(u"held")) {
        held = std::make_unique<QLockFile>(lockPath);
        QVERIFY(held->tryLock(0));
    }
    if (kind.endsWith(u"old")) {
        QVERIFY(setAge(folder, 3 * 365 * 24 * 3600));
        if (QFileInfo::exists(lockPath))
            QVERIFY(setAge(lockPath, 3 * 365 * 24 * 3600));
    }
    if (kind == u"other user") {
        if (::geteuid() != 0)
            QSKIP("giving a folder to another user needs root");
        QCOMPARE(::chown(QFile::encodeName(folder).constData(), 4242, 4242), 0);
    }

    const QStringList swept = files::removeStaleTemporaryFolders(m_temp->path(), u"vintrope"_s);

    QCOMPARE(swept, removed ? QStringList { folder } : QStringList());
    QCOMPARE(QFileInfo::exists(folder) || QFileInfo(folder).isSymLink(), !removed);
    if (kind == u"link")
        QVERIFY(QFileInfo::exists(target + u'/' + HeldTemporaryDir::lockFileName()));
    if (held)
        QVERIFY(QFileInfo::exists(lockPath));
}

// The program's own folder: locked while it lives, so that a copy starting meanwhile keeps its
// hands off it, and gone with its lock afterwards.
void TestTemporarySweep::heldFolderHasItsLockUntilItGoes()
{
    qputenv("TMPDIR", QFile::encodeName(m_temp->path()));
    QString folder;
    {
        const HeldTemporaryDir held;
        qunsetenv("TMPDIR");
        QVERIFY2(held.isValid(), qPrintable(held.errorString()));
        folder = held.path();
        QCOMPARE(QFileInfo(folder).absolutePath(), m_temp->path());
        QVERIFY(QFileInfo::exists(held.filePath(HeldTemporaryDir::lockFileName())));
        QCOMPARE(files::removeStaleTemporaryFolders(
                     m_temp->path(), QFileInfo(folder).fileName().section(u'-', 0, -2)),
            QStringList());
        QVERIFY(QFileInfo::exists(folder));
    }
    QVERIFY(!QFileInfo::exists(folder));
}

QTEST_GUILESS_MAIN(TestTemporarySweep)
#include "tst_temporarysweep.moc"
