// The melody rule: one melody of a tune made into single notes and rests of whole eighths, with
// each step's bar and the counts of what was changed; and the melody offered first.
#include "import/melodyline.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// "pitch:start-end ..." in ticks.
QList<imports::ImportedNote> notesOf(const QString &text)
{
    QList<imports::ImportedNote> notes;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = word.split(u':');
        const QStringList times = parts.at(1).split(u'-');
        notes.append({ parts.at(0).toInt(), times.at(0).toLongLong(), times.at(1).toLongLong() });
    }
    return notes;
}

// "beats/beatType@tick ...".
QList<imports::TimeSignature> signaturesOf(const QString &text)
{
    QList<imports::TimeSignature> signatures;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = word.split(u'@');
        const QStringList fraction = parts.at(0).split(u'/');
        signatures.append(
            { parts.at(1).toLongLong(), fraction.at(0).toInt(), fraction.at(1).toInt() });
    }
    return signatures;
}

// Each step as "pitch x eighths @ bar", a rest as "r".
QString describe(const QList<imports::MelodyStep> &steps)
{
    QStringList texts;
    for (const imports::MelodyStep &step : steps)
        texts << (step.pitch == imports::restPitch ? u"r"_s : QString::number(step.pitch) + u'x')
                + QString::number(step.eighths) + u'@' + QString::number(step.bar);
    return texts.join(u' ');
}

} // namespace

class TestMelody : public QObject {
    Q_OBJECT
private slots:
    void melodyLine_data();
    void melodyLine();
    void likeliestMelody_data();
    void likeliestMelody();
};

void TestMelody::melodyLine_data()
{
    QTest::addColumn<int>("ticksPerQuarter");
    QTest::addColumn<QString>("signatures");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("chordsReduced");
    QTest::addColumn<int>("notesMerged");

    QTest::newRow("quarters and an eighth, as written")
        << 480 << u""_s << u"60:0-480 62:480-960 64:960-1200"_s << u"60x2@1 62x2@1 64x1@1"_s << 0
        << 0;
    QTest::newRow("empty melody") << 480 << u""_s << u""_s << u""_s << 0 << 0;
    QTest::newRow("chords keep their highest note, counted once each")
        << 480 << u""_s << u"60:0-480 64:0-480 67:0-480 62:480-960 65:480-960 69:960-1920"_s
        << u"67x2@1 65x2@1 69x4@1"_s << 2 << 0;
    QTest::newRow("a note that starts cuts the one sounding")
        << 480 << u""_s << u"60:0-1920 64:480-960 67:960-2000"_s << u"60x2@1 64x2@1 67x4@1"_s << 0
        << 0;
    QTest::newRow("a lower note starting under a long one cuts it too")
        << 480 << u""_s << u"72:0-960 48:480-960"_s << u"72x2@1 48x2@1"_s << 0 << 0;
    QTest::newRow("played starts go to the nearest eighth")
        << 480 << u""_s << u"60:10-470 62:470-1190 64:1210-1400"_s << u"60x2@1 62x3@1 64x1@1"_s << 0
        << 0;
    QTest::newRow("halfway between eighths rounds up")
        << 480 << u""_s << u"60:0-120 62:120-240"_s << u"60x1@1 62x1@1"_s << 0 << 0;
    QTest::newRow("a note on the same eighth as the one before is merged into it")
        << 480 << u""_s << u"60:0-60 62:60-120 64:120-480 65:480-960"_s << u"60x1@1 64x1@1 65x2@1"_s
        << 0 << 1;
    QTest::newRow("a sixteenth, then a note on the next eighth")
        << 480 << u""_s << u"60:0-120 62:120-480 64:480-960"_s << u"60x1@1 62x1@1 64x2@1"_s << 0
        << 0;
    QTest::newRow("merged notes keep the later end")
        << 480 << u""_s << u"60:0-100 62:100-950 64:960-1440"_s << u"60x4@1 64x2@1"_s << 0 << 1;
    QTest::newRow("a gap of an eighth or more is a rest")
        << 480 << u""_s << u"60:0-480 62:720-960 64:1920-2400"_s
        << u"60x2@1 r1@1 62x1@1 r4@1 64x2@2"_s << 0 << 0;
    QTest::newRow("a gap shorter than an eighth is no rest")
        << 480 << u""_s << u"60:0-400 62:480-900 64:960-1440"_s << u"60x2@1 62x2@1 64x2@1"_s << 0
        << 0;
    QTest::newRow("a note shorter than an eighth lasts an eighth")
        << 480 << u""_s << u"60:0-30 62:960-1000"_s << u"60x1@1 r3@1 62x1@1"_s << 0 << 0;
    QTest::newRow("silence before the first note is a rest")
        << 480 << u""_s << u"67:1920-2400"_s << u"r8@1 67x2@2"_s << 0 << 0;
    QTest::newRow("bars of 3/4 then 6/8")
        << 480 << u"3/4@0 6/8@2880"_s << u"60:0-1440 62:1440-2880 64:2880-4320 65:4320-5760"_s
        << u"60x6@1 62x6@2 64x6@3 65x6@4"_s << 0 << 0;
    QTest::newRow("a signature mid-bar starts a bar")
        << 480 << u"4/4@0 2/4@960"_s << u"60:0-960 62:960-1920 64:1920-2880"_s
        << u"60x4@1 62x4@2 64x4@3"_s << 0 << 0;
    QTest::newRow("odd ticks a quarter") << 3 << u""_s << u"60:0-3 62:3-4 64:5-6 65:7-12"_s
                                         << u"60x2@1 62x1@1 64x1@1 r1@1 65x3@1"_s << 0 << 0;
    QTest::newRow("notes given out of order")
        << 480 << u""_s << u"64:960-1440 60:0-480 62:480-960"_s << u"60x2@1 62x2@1 64x2@1"_s << 0
        << 0;
}

void TestMelody::melodyLine()
{
    QFETCH(int, ticksPerQuarter);
    QFETCH(QString, signatures);
    QFETCH(QString, notes);
    imports::ImportedTune tune;
    tune.ticksPerQuarter = ticksPerQuarter;
    tune.timeSignatures = signaturesOf(signatures);
    imports::ImportedMelody melody;
    melody.notes = notesOf(notes);

    const imports::MelodyLine line = imports::melodyLine(tune, melody);
    QTEST(describe(line.steps), "steps");
    QTEST(line.chordsReduced, "chordsReduced");
    QTEST(line.notesMerged, "notesMerged");
}

void TestMelody::likeliestMelody_data()
{
    QTest::addColumn<QList<int>>("noteCounts"); // a negative count is a drum channel's
    QTest::addColumn<int>("likeliest");
    QTest::newRow("most notes") << QList<int> { 3, 8, 5 } << 1;
    QTest::newRow("ties go to the first") << QList<int> { 2, 8, 8 } << 1;
    QTest::newRow("drums are never offered") << QList<int> { 4, -20, 6 } << 2;
    QTest::newRow("only drums") << QList<int> { -5 } << -1;
    QTest::newRow("no notes at all") << QList<int> { 0, 0 } << -1;
    QTest::newRow("no melodies") << QList<int> {} << -1;
}

void TestMelody::likeliestMelody()
{
    QFETCH(QList<int>, noteCounts);
    QList<imports::ImportedMelody> melodies;
    for (const int count : noteCounts) {
        imports::ImportedMelody melody;
        melody.drums = count < 0;
        for (int i = 0; i < std::abs(count); ++i)
            melody.notes.append({ 60, i * 480, i * 480 + 480 });
        melodies.append(melody);
    }
    QTEST(imports::likeliestMelody(melodies), "likeliest");
}

QTEST_GUILESS_MAIN(TestMelody)
#include "tst_melody.moc"
