// Listening to a player, offline: the performances of tests/support/performances.h, played on
// several soundfonts' harmonicas with vibrato, tremolo, bends, scoops, fades, chords, the player's
// own tempo, a room and a microphone's noise, must be written as they were scored.
#include "hearing/aubiolibrary.h"
#include "tests/support/performances.h"
#include "tests/support/writtentext.h"

#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;

class PerformancesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void written_data();
    void written();

private:
    const hearing::AubioLibrary *m_aubio = nullptr;
};

void PerformancesTest::initTestCase()
{
    for (const QString &soundfont : performances::soundfonts())
        QVERIFY2(QFileInfo(soundfont).isFile(), qPrintable(soundfont + u" is not installed"_s));
    const hearing::AubioLibrary::Loaded aubio = hearing::AubioLibrary::load();
    QVERIFY2(aubio.library, qPrintable(aubio.reason));
    m_aubio = aubio.library;
}

void PerformancesTest::written_data()
{
    QTest::addColumn<performances::Performance>("performance");
    for (const performances::Performance &performance : performances::table())
        QTest::newRow(qPrintable(performance.name)) << performance;
}

void PerformancesTest::written()
{
    QFETCH(performances::Performance, performance);
    const std::optional<performances::Rendered> rendered = performances::render(performance);
    QVERIFY2(rendered, qPrintable(u"cannot play "_s + performance.soundfont));
    const performances::Heard heard = performances::hear(*m_aubio, performance, rendered->samples);
    const QString written = writtenText(heard.steps);
    // A miss may come out right in another build, whose floating point rounds a little
    // differently: only a miss that happens is expected.
    if (!performance.knownMiss.isEmpty() && written != performance.score) {
        qInfo("written: %s\nheard: %s", qPrintable(written),
            qPrintable(performances::describe(heard.notes)));
        QEXPECT_FAIL("", qPrintable(performance.knownMiss), Abort);
    }
    QVERIFY2(written == performance.score,
        qPrintable(u"written: %1\nheard: %2"_s.arg(written, performances::describe(heard.notes))));
    QCOMPARE(heard.unplayable, 0);
}

QTEST_GUILESS_MAIN(PerformancesTest)
#include "tst_performances.moc"
