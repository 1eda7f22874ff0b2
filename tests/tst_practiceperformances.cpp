// Practice, offline: the performances with faults of tests/support/practiceperformances.h, heard
// by the note hearing and judged, get the verdict each written note deserves, and the figures of
// the notes on their cells come near the truth.
#include "hearing/aubiolibrary.h"
#include "tests/support/practiceperformances.h"

#include <QTest>

using namespace Qt::StringLiterals;

class PracticePerformancesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void judged_data();
    void judged();

private:
    const hearing::AubioLibrary *m_aubio = nullptr;
};

void PracticePerformancesTest::initTestCase()
{
    const hearing::AubioLibrary::Loaded aubio = hearing::AubioLibrary::load();
    QVERIFY2(aubio.library, qPrintable(aubio.reason));
    m_aubio = aubio.library;
}

void PracticePerformancesTest::judged_data()
{
    QTest::addColumn<practiceperformances::FaultyPerformance>("performance");
    for (const practiceperformances::FaultyPerformance &performance : practiceperformances::table())
        QTest::newRow(qPrintable(performance.name)) << performance;
}

void PracticePerformancesTest::judged()
{
    QFETCH(practiceperformances::FaultyPerformance, performance);
    const auto judged = practiceperformances::judge(*m_aubio, performance);
    QVERIFY2(judged, qPrintable(u"cannot play "_s + performance.played.soundfont));
    const QString heard = practiceperformances::describe(*judged);
    QCOMPARE(judged->size(), performance.truth.size());
    for (qsizetype i = 0; i < judged->size(); ++i) {
        const practiceperformances::Truth &truth = performance.truth[i];
        QVERIFY2(practiceperformances::rightVerdict((*judged)[i], truth),
            qPrintable(u"note %1: %2"_s.arg(i).arg(heard)));
        // The figures of a note on its cell: a hearing's onset and pitch, not a clock's. An
        // eighth with vibrato holds one and a half of its swings, so the pitch it held leans
        // toward the half swing over.
        if (truth.kind == practice::Verdict::Kind::RightCell) {
            QVERIFY2(std::abs((*judged)[i].verdict.onsetMs - truth.onsetMs) <= 40,
                qPrintable(u"note %1's onset: %2"_s.arg(i).arg(heard)));
            QVERIFY2(std::abs((*judged)[i].verdict.cents - truth.cents) <= 15,
                qPrintable(u"note %1's pitch: %2"_s.arg(i).arg(heard)));
        }
    }
}

QTEST_GUILESS_MAIN(PracticePerformancesTest)
#include "tst_practiceperformances.moc"
