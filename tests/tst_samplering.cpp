// The ring between the server's thread and the hearing's: what is written comes back in order
// across the ring's end, and what found the ring full comes back as silence after the rest, so
// that no frame goes uncounted.
#include "hearing/samplering.h"

#include <QTest>
#include <memory>
#include <numeric>
#include <vector>

class SampleRingTest : public QObject {
    Q_OBJECT
private slots:
    void readsBackInOrder_data();
    void readsBackInOrder();
};

using Ring = hearing::SampleRing<8>;

void SampleRingTest::readsBackInOrder_data()
{
    QTest::addColumn<QList<int>>("writes"); // how many samples each write brings, numbered on
    QTest::addColumn<int>("readSize"); // the most each read takes
    QTest::addColumn<QList<int>>("readEvery"); // after which write a read empties the ring
    QTest::addColumn<QList<float>>("heard"); // all the reads give, in order (0 for silence)

    QTest::newRow("fits") << QList<int> { 3, 4 } << 16 << QList<int> { 1 }
                          << QList<float> { 1, 2, 3, 4, 5, 6, 7 };
    QTest::newRow("across the end")
        << QList<int> { 6, 5, 5 } << 16 << QList<int> { 0, 1, 2 }
        << QList<float> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };
    QTest::newRow("in small reads")
        << QList<int> { 7, 7 } << 3 << QList<int> { 0, 1 }
        << QList<float> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 };
    QTest::newRow("full: the rest is silence") << QList<int> { 6, 5 } << 16 << QList<int> { 1 }
                                               << QList<float> { 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0 };
    QTest::newRow("full: silence in small reads")
        << QList<int> { 12 } << 3 << QList<int> { 0 }
        << QList<float> { 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0 };
    QTest::newRow("full, then room again") << QList<int> { 10, 2 } << 16 << QList<int> { 0, 1 }
                                           << QList<float> { 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 11, 12 };
}

void SampleRingTest::readsBackInOrder()
{
    QFETCH(QList<int>, writes);
    QFETCH(int, readSize);
    QFETCH(QList<int>, readEvery);
    QFETCH(QList<float>, heard);

    auto ring = std::make_unique<Ring>();
    float next = 1;
    QList<float> read;
    for (qsizetype write = 0; write < writes.size(); ++write) {
        std::vector<float> samples(static_cast<std::size_t>(writes[write]));
        std::iota(samples.begin(), samples.end(), next);
        next += float(samples.size());
        ring->write(samples.data(), samples.size());
        if (!readEvery.contains(int(write)))
            continue;
        std::vector<float> into(static_cast<std::size_t>(readSize));
        while (const std::size_t count = ring->read(into.data(), into.size())) {
            QVERIFY(count <= into.size());
            read.append(QList<float>(into.begin(), into.begin() + qsizetype(count)));
        }
    }
    QCOMPARE(read, heard);
}

QTEST_APPLESS_MAIN(SampleRingTest)
#include "tst_samplering.moc"
