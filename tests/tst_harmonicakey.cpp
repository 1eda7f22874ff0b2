// The twelve harmonica keys: each key's letter steps agree with the letter of its name, its
// semitones with the pitch that letter names, and a number of semitones outside the keys is
// named by no key and written as the nearest key at the end.
#include "notation/harmonicakey.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestHarmonicaKey : public QObject {
    Q_OBJECT
private slots:
    void everyKey_data();
    void everyKey();
    void semitonesNoKeyHas_data();
    void semitonesNoKeyHas();
};

void TestHarmonicaKey::everyKey_data()
{
    QTest::addColumn<int>("semitones");
    for (const notation::HarmonicaKey &key : notation::harmonicaKeys)
        QTest::newRow(QString::fromUtf16(key.name).toLatin1().constData()) << key.semitones;
}

// A key's name is its letter and an accidental; the letter steps from C must reach that letter,
// and the letter's natural pitch with the accidental must be the key's semitones from C.
void TestHarmonicaKey::everyKey()
{
    QFETCH(int, semitones);
    const QString name = notation::harmonicaKeyName(semitones);
    QCOMPARE(name, QString::fromLatin1(QTest::currentDataTag()));
    const int steps = notation::harmonicaKeyLetterSteps(semitones);
    static const QString letters = u"CDEFGAB"_s;
    static constexpr int naturals[] = { 0, 2, 4, 5, 7, 9, 11 };
    const int letter = (steps % 7 + 7) % 7;
    QCOMPARE(name.at(0), letters.at(letter));
    const int accidental = name.endsWith(u'#') ? 1 : name.endsWith(u'b') ? -1 : 0;
    // Keys below C sound an octave down from their letter above C.
    const int octave = steps < 0 ? -12 : 0;
    QCOMPARE(naturals[letter] + accidental + octave, semitones);
}

void TestHarmonicaKey::semitonesNoKeyHas_data()
{
    QTest::addColumn<int>("semitones");
    QTest::addColumn<int>("letterSteps");
    QTest::newRow("one below G") << -6 << -3;
    QTest::newRow("far below") << -100 << -3;
    QTest::newRow("one above F#") << 7 << 3;
    QTest::newRow("far above") << 100 << 3;
}

void TestHarmonicaKey::semitonesNoKeyHas()
{
    QFETCH(int, semitones);
    QFETCH(int, letterSteps);
    QCOMPARE(notation::harmonicaKeyName(semitones), QString());
    QCOMPARE(notation::harmonicaKeyLetterSteps(semitones), letterSteps);
}

QTEST_GUILESS_MAIN(TestHarmonicaKey)
#include "tst_harmonicakey.moc"
