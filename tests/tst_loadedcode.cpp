// The code of the libraries loaded at run time, dropped from memory once the synth is made: the
// pages go, and what runs afterwards reads them back and sounds the same; the code of libraries
// the program links is left resident.
#include "loader/loadedcode.h"
#include "sound/synth.h"
#include "tests/support/playedsound.h"

#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The resident KiB of the executable mappings of the files whose names hold `name`.
qint64 residentCodeKiB(const QByteArray &name)
{
    QFile maps(u"/proc/self/smaps"_s);
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/smaps");
    qint64 kib = 0;
    bool counted = false;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // A mapping's line: its range, permissions, offset, device, inode and file.
        if (fields.size() >= 5 && fields.at(0).contains('-') && !fields.at(0).endsWith(':'))
            counted = fields.at(1) == "r-xp" && fields.size() == 6 && fields.at(5).contains(name);
        else if (counted && fields.size() == 3 && fields.at(0) == "Rss:")
            kib += fields.at(1).toLongLong();
    }
    return kib;
}

const QString phrase = u" ド(４:ふ)- レ(４:す)- ミ(５:ふ)-- ソ(６:ふ)---"_s;

} // namespace

class LoadedCodeTest : public QObject {
    Q_OBJECT

private slots:
    void releasedCodeRunsAgain_data();
    void releasedCodeRunsAgain();
    void linkedCodeStays();
};

void LoadedCodeTest::releasedCodeRunsAgain_data()
{
    QTest::addColumn<QByteArray>("library");
    // FluidSynth itself, and a library it loads that registers its every type as it starts.
    QTest::newRow("FluidSynth") << QByteArray("libfluidsynth.so");
    QTest::newRow("libinstpatch") << QByteArray("libinstpatch");
}

void LoadedCodeTest::releasedCodeRunsAgain()
{
    QFETCH(QByteArray, library);
    std::unique_ptr<sound::Synth> synth = playedsound::loadSynth();
    QVERIFY2(synth, "FluidR3_GM.sf2 of fluid-soundfont-gm must be installed for these tests");
    const std::vector<float> before = playedsound::renderScore(*synth, phrase, 120);
    synth.reset();
    const qint64 residentBefore = residentCodeKiB(library);
    QVERIFY2(residentBefore > 0, library.constData());

    loader::releaseRunTimeCode();
    const qint64 residentAfter = residentCodeKiB(library);
    QVERIFY2(residentAfter < residentBefore / 4,
        qPrintable(u"%1 KiB before, %2 KiB after"_s.arg(residentBefore).arg(residentAfter)));

    synth = playedsound::loadSynth();
    QVERIFY(synth);
    QVERIFY(playedsound::renderScore(*synth, phrase, 120) == before);
    QVERIFY(residentCodeKiB(library) > residentAfter);
}

void LoadedCodeTest::linkedCodeStays()
{
    QVERIFY(playedsound::loadSynth());
    const qint64 before = residentCodeKiB("libQt6Core.so");
    QVERIFY(before > 0);
    loader::releaseRunTimeCode();
    QVERIFY(residentCodeKiB("libQt6Core.so") >= before);
}

QTEST_GUILESS_MAIN(LoadedCodeTest)
#include "tst_loadedcode.moc"
