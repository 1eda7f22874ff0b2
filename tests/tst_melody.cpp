// The melody rule: one melody of a tune made into single notes and rests of whole eighths, with
// each step's bar and the counts of what was changed; and the melody offered first.
#include "import/importchoices.h"
#include "import/melodyguess.h"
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
    void melodyFromEvidence_data();
    void melodyFromEvidence();
    void melodyList_data();
    void melodyList();
    void longMelodyList();
};

void TestMelody::melodyLine_data()
{
    QTest::addColumn<int>("ticksPerQuarter");
    QTest::addColumn<QString>("signatures");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("chordsReduced");
    QTest::addColumn<int>("notesMerged");
    QTest::addColumn<int>("ornaments");
    QTest::addColumn<int>("triplets");

    QTest::newRow("quarters and an eighth, as written")
        << 480 << u""_s << u"60:0-480 62:480-960 64:960-1200"_s << u"60x2@1 62x2@1 64x1@1"_s << 0
        << 0 << 0 << 0;
    QTest::newRow("empty melody") << 480 << u""_s << u""_s << u""_s << 0 << 0 << 0 << 0;
    QTest::newRow("chords keep their highest note, counted once each")
        << 480 << u""_s << u"60:0-480 64:0-480 67:0-480 62:480-960 65:480-960 69:960-1920"_s
        << u"67x2@1 65x2@1 69x4@1"_s << 2 << 0 << 0 << 0;
    QTest::newRow("a note that starts cuts the one sounding")
        << 480 << u""_s << u"60:0-1920 64:480-960 67:960-2000"_s << u"60x2@1 64x2@1 67x4@1"_s << 0
        << 0 << 0 << 0;
    QTest::newRow("a lower note starting under a long one cuts it too")
        << 480 << u""_s << u"72:0-960 48:480-960"_s << u"72x2@1 48x2@1"_s << 0 << 0 << 0 << 0;
    QTest::newRow("played starts go to the nearest eighth")
        << 480 << u""_s << u"60:10-470 62:470-1190 64:1210-1400"_s << u"60x2@1 62x3@1 64x1@1"_s << 0
        << 0 << 0 << 0;
    QTest::newRow("halfway between eighths rounds up")
        << 480 << u""_s << u"60:0-120 62:120-240"_s << u"60x1@1 62x1@1"_s << 0 << 0 << 0 << 0;
    QTest::newRow("a note on the same eighth as the one before is merged into it")
        << 480 << u""_s << u"60:0-60 62:60-120 64:120-480 65:480-960"_s << u"60x1@1 64x1@1 65x2@1"_s
        << 0 << 1 << 0 << 0;
    QTest::newRow("a sixteenth, then a note on the next eighth")
        << 480 << u""_s << u"60:0-120 62:120-480 64:480-960"_s << u"60x1@1 62x1@1 64x2@1"_s << 0
        << 0 << 0 << 0;
    QTest::newRow("a gap as long as the note or longer is a rest")
        << 480 << u""_s << u"60:0-240 62:480-720 64:1920-2400"_s
        << u"60x1@1 r1@1 62x1@1 r5@1 64x2@2"_s << 0 << 0 << 0 << 0;
    // A quarter note and an eighth rest as MuseScore plays them: the rest stays.
    QTest::newRow("a rest after a note sounded to its end")
        << 480 << u""_s << u"60:0-479 62:720-959 64:960-1439"_s << u"60x2@1 r1@1 62x1@1 64x2@1"_s
        << 0 << 0 << 0 << 0;
    QTest::newRow("a half note and a quarter rest") << 480 << u""_s << u"60:0-959 62:1440-1919"_s
                                                    << u"60x4@1 r2@1 62x2@1"_s << 0 << 0 << 0 << 0;
    // Quarter notes and a half note played staccato, as notation programs play them.
    QTest::newRow("a gap shorter than the note is its staccato")
        << 480 << u""_s << u"60:0-287 62:480-840 64:960-1100 65:1440-2591 67:3360-3840"_s
        << u"60x2@1 62x2@1 64x1@1 r1@1 65x8@1 67x2@2"_s << 0 << 0 << 0 << 0;
    // Its staccato would write it two eighths longer than the longest a note may be.
    QTest::newRow("a note of the longest length stays so through its staccato")
        << 480 << u""_s << u"60:0-122700 62:123360-123600"_s << u"60x512@1 62x1@65"_s << 0 << 0 << 0
        << 0;
    // ABC "ee/f/ ed c2": the sixteenth F before the beat goes, the beat's E stays.
    QTest::newRow("a sixteenth before the beat leaves the beat its note")
        << 480 << u""_s << u"64:0-240 64:240-360 65:360-480 64:480-720 62:720-960 60:960-1440"_s
        << u"64x1@1 64x1@1 64x1@1 62x1@1 60x2@1"_s << 0 << 1 << 0 << 0;
    // D C# D E F E F G | A in sixteenths: the notes on the eighths.
    QTest::newRow("a run of sixteenths keeps the notes on the eighths")
        << 480 << u"4/8@0"_s
        << u"62:0-120 61:120-240 62:240-360 64:360-480 65:480-600 64:600-720 65:720-840 "
           u"67:840-960 69:960-1920"_s
        << u"62x1@1 62x1@1 65x1@1 65x1@1 69x4@2"_s << 0 << 4 << 0 << 0;
    QTest::newRow("a gap shorter than an eighth is no rest")
        << 480 << u""_s << u"60:0-400 62:480-900 64:960-1440"_s << u"60x2@1 62x2@1 64x2@1"_s << 0
        << 0 << 0 << 0;
    QTest::newRow("a note shorter than an eighth lasts an eighth")
        << 480 << u""_s << u"60:0-30 62:960-1000"_s << u"60x1@1 r3@1 62x1@1"_s << 0 << 0 << 0 << 0;
    QTest::newRow("the line starts at the bar of the first note")
        << 480 << u""_s << u"67:7680-8160"_s << u"67x2@5"_s << 0 << 0 << 0 << 0;
    QTest::newRow("silence before the first note in its bar is a rest")
        << 480 << u""_s << u"67:2400-2880 69:2880-3840"_s << u"r2@2 67x2@2 69x4@2"_s << 0 << 0 << 0
        << 0;
    QTest::newRow("bars of 3/4 then 6/8")
        << 480 << u"3/4@0 6/8@2880"_s << u"60:0-1440 62:1440-2880 64:2880-4320 65:4320-5760"_s
        << u"60x6@1 62x6@2 64x6@3 65x6@4"_s << 0 << 0 << 0 << 0;
    QTest::newRow("a signature mid-bar starts a bar")
        << 480 << u"4/4@0 2/4@960"_s << u"60:0-960 62:960-1920 64:1920-2880"_s
        << u"60x4@1 62x4@2 64x4@3"_s << 0 << 0 << 0 << 0;
    // abc2midi starts a 3/8 tune's pickup of three sixteenths at tick 0, with the signature
    // there; played a little unevenly, the notes after it sit halfway between eighths from 0.
    QTest::newRow("a pickup of three sixteenths moves the bar lines")
        << 480 << u"3/8@0"_s
        << u"69:1-121 71:121-241 73:241-355 74:355-605 78:605-838 81:838-1075 79:1075-1566 "
           u"76:1566-1796 74:1796-2521"_s
        << u"69x1@1 73x1@1 74x1@2 78x1@2 81x1@2 79x2@3 76x1@3 74x3@4"_s << 0 << 1 << 0 << 0;
    // MusicXML gives the pickup a bar of its own.
    QTest::newRow("a pickup bar of three sixteenths")
        << 480 << u"2/8@0 3/8@360"_s
        << u"69:0-120 71:120-240 73:240-360 74:360-600 78:600-840 81:840-1080 79:1080-1560"_s
        << u"69x1@1 73x1@1 74x1@2 78x1@2 81x1@2 79x2@3"_s << 0 << 1 << 0 << 0;
    // As abc2midi plays "Tc2 ~d2 {g}e2 (3fga b2": a trill begun on the upper note, a roll, a
    // grace note, a triplet.
    QTest::newRow("a trill is its lower note")
        << 480 << u""_s
        << u"74:1-61 72:61-121 74:121-181 72:181-241 74:241-301 72:301-361 74:361-421 72:421-480 "
           u"76:481-960"_s
        << u"72x2@1 76x2@1"_s << 0 << 0 << 1 << 0;
    QTest::newRow("the turn of a roll") << 480 << u""_s << u"76:481-541 74:541-960 72:961-1440"_s
                                        << u"r2@1 74x2@1 72x2@1"_s << 0 << 0 << 1 << 0;
    QTest::newRow("a grace note on the beat")
        << 480 << u""_s << u"60:1-960 79:961-1021 76:1021-1440"_s << u"60x4@1 76x2@1"_s << 0 << 0
        << 1 << 0;
    QTest::newRow("a triplet of eighths")
        << 480 << u""_s << u"72:0-480 77:481-641 79:641-801 81:801-961 83:961-1440"_s
        << u"72x2@1 77x1@1 79x1@1 83x2@1"_s << 0 << 0 << 0 << 1;
    // Two pitches swapping every sixteenth are a tune's figure, not a trill.
    QTest::newRow("sixteenths that swap are no trill")
        << 480 << u""_s << u"72:0-120 74:120-240 72:240-360 74:360-480 72:480-960"_s
        << u"72x1@1 72x1@1 72x2@1"_s << 0 << 2 << 0 << 0;
    QTest::newRow("odd ticks a quarter")
        << 3 << u""_s << u"60:0-3 62:3-4 64:5-6 65:7-12"_s << u"60x2@1 62x1@1 64x1@1 r1@1 65x3@1"_s
        << 0 << 0 << 0 << 0;
    QTest::newRow("notes given out of order")
        << 480 << u""_s << u"64:960-1440 60:0-480 62:480-960"_s << u"60x2@1 62x2@1 64x2@1"_s << 0
        << 0 << 0 << 0;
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
    melody.channel = 0; // as a MIDI file plays it
    melody.notes = notesOf(notes);

    const imports::MelodyLine line = imports::melodyLine(tune, melody);
    QTEST(describe(line.steps), "steps");
    QTEST(line.chordsReduced, "chordsReduced");
    QTEST(line.notesMerged, "notesMerged");
    QTEST(line.ornaments, "ornaments");
    QTEST(line.triplets, "triplets");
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

namespace {

// A part as "name|program|kind pitch count": kind "line" plays count quarter notes of a tune
// around pitch, "chords" count strums of three notes from pitch, "held" count whole notes that
// overlap the next by a quarter, "bass" count quarter notes an octave apart; program -1 for none.
imports::ImportedMelody partOf(const QString &text, int track)
{
    const QStringList fields = text.split(u'|');
    const QStringList play = fields.at(2).split(u' ');
    const QString kind = play.at(0);
    const int pitch = play.at(1).toInt();
    const int count = play.at(2).toInt();
    imports::ImportedMelody melody;
    melody.name = fields.at(0);
    melody.program = fields.at(1).toInt();
    melody.track = track;
    melody.channel = track;
    static const int tune[] = { 0, 2, 4, 5, 7, 5, 4, 2 };
    for (int i = 0; i < count; ++i) {
        const qint64 start = i * 480;
        if (kind == u"line") {
            melody.notes.append({ pitch + tune[i % 8], start, start + 480 });
        } else if (kind == u"chords") {
            for (const int step : { 0, 4, 7 })
                melody.notes.append({ pitch + step, start, start + 240 });
        } else if (kind == u"held") {
            melody.notes.append({ pitch + tune[i % 8], start * 4, start * 4 + 2400 });
        } else {
            melody.notes.append({ pitch + (i % 2) * 12, start, start + 480 });
        }
    }
    return melody;
}

// The rows of the melody list, each row's texts joined by " / ".
QStringList rowsOf(const imports::ImportedTune &tune, const imports::MelodyChoice &choice)
{
    QStringList rows;
    for (qsizetype row = 0; row < choice.melodies.size(); ++row)
        rows << imports::melodyText(tune, choice, row, 0) + u" / "_s
                + imports::melodyText(tune, choice, row, 1);
    return rows;
}

} // namespace

// The melody guessed from what the file tells of its parts, not from their number of notes.
void TestMelody::melodyFromEvidence_data()
{
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<int>("likeliest");
    QTest::newRow("a strummed guitar over the tune")
        << QStringList { u"Guitar|25|chords 52 262"_s, u"Solo-Right|-1|line 72 146"_s } << 1;
    QTest::newRow("the tuba under the trumpet")
        << QStringList { u"Tuba|58|bass 36 300"_s, u"B♭ Trumpet|56|line 70 150"_s } << 1;
    QTest::newRow("the piano's left hand") << QStringList { u"Drum Kit|-1|line 40 50"_s,
        u"Piano|0|chords 48 400"_s, u"Piano|0|line 72 160"_s, u"Bass|33|bass 36 300"_s,
        u"Pad|89|held 60 100"_s } << 2;
    QTest::newRow("unnamed: the higher line")
        << QStringList { u"|-1|line 55 200"_s, u"|-1|line 67 180"_s } << 1;
    QTest::newRow("unnamed: the line, not the chords")
        << QStringList { u"|-1|chords 72 200"_s, u"|-1|line 67 180"_s } << 1;
    QTest::newRow("a pad held above the melody")
        << QStringList { u"Strings|48|held 79 150"_s, u"Vocal|52|line 67 150"_s } << 1;
    QTest::newRow("the melody named in Japanese")
        << QStringList { u"伴奏|0|line 72 200"_s, u"メロディー|0|line 60 150"_s } << 1;
    QTest::newRow("a fill of a few notes on a flute")
        << QStringList { u"Flute|73|line 84 8"_s, u"Clarinet|71|line 67 240"_s } << 1;
    QTest::newRow("a GM lead over a GM bass")
        << QStringList { u"|33|line 40 400"_s, u"|80|line 70 100"_s } << 1;
}

void TestMelody::melodyFromEvidence()
{
    QFETCH(QStringList, parts);
    QList<imports::ImportedMelody> melodies;
    for (const QString &part : parts) {
        melodies.append(partOf(part, int(melodies.size())));
        melodies.last().drums = part.startsWith(u"Drum");
    }
    QTEST(imports::likeliestMelody(melodies), "likeliest");
}

// The list of melodies: the guess first, then the others in file order, the drums and the empty
// ones left out, a MIDI track on several channels named with each.
void TestMelody::melodyList_data()
{
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("preselected");
    QTest::newRow("the guess first")
        << QStringList { u"Bass|33|bass 36 30"_s, u"Chords|0|chords 60 30"_s,
               u"Melody|-1|line 72 12"_s }
        << QStringList { u"Melody / 12"_s, u"Bass / 30"_s, u"Chords / 90"_s } << 0;
    QTest::newRow("unnamed parts") << QStringList { u"|-1|line 60 5"_s, u"|-1|line 48 4"_s }
                                   << QStringList { u"トラック 1 / 5"_s, u"トラック 2 / 4"_s } << 0;
}

void TestMelody::melodyList()
{
    QFETCH(QStringList, parts);
    imports::ImportedTune tune;
    for (const QString &part : parts)
        tune.melodies.append(partOf(part, int(tune.melodies.size())));
    tune.melodies.append(partOf(u"Drums|-1|line 36 9"_s, int(tune.melodies.size())));
    tune.melodies.last().drums = true;
    const imports::MelodyChoice choice = imports::melodyChoice(tune);
    QTEST(rowsOf(tune, choice), "rows");
    QTEST(choice.preselected, "preselected");
    QCOMPARE(choice.label, u"読み込むメロディー"_s);
}

// A file of 40,000 one-note tracks, two channels each on the last: every melody listed, the
// label saying how many there are, and named without counting the tracks for each row.
void TestMelody::longMelodyList()
{
    imports::ImportedTune tune;
    constexpr int tracks = 40'000;
    for (int track = 0; track < tracks; ++track) {
        imports::ImportedMelody melody;
        melody.track = track;
        melody.channel = 0;
        melody.notes.append({ 60 + track % 12, 0, 480 });
        tune.melodies.append(melody);
    }
    tune.melodies.last().channel = 1;
    tune.melodies.append(tune.melodies.last());
    tune.melodies.last().channel = 2;
    const imports::MelodyChoice choice = imports::melodyChoice(tune);
    QCOMPARE(choice.melodies.size(), tracks + 1);
    QCOMPARE(choice.label, u"読み込むメロディー (40001 個)"_s);
    const QStringList rows = rowsOf(tune, choice);
    QCOMPARE(rows.at(1), u"トラック 1 / 1"_s);
    // The guess first, then every other melody in file order, past the 1,000th as well.
    QList<int> others = choice.melodies.mid(1);
    others.insert(choice.melodies.constFirst(), choice.melodies.constFirst());
    QCOMPARE(others.size(), tracks + 1);
    for (int melody = 0; melody <= tracks; ++melody)
        QCOMPARE(others.at(melody), melody);
    QCOMPARE(rows.at(choice.melodies.indexOf(30'000)), u"トラック 30001 / 1"_s);
    // A melody that shares its track is named with its channel wherever it comes.
    QCOMPARE(rows.at(choice.melodies.indexOf(tracks - 1)), u"トラック 40000 (チャンネル 2) / 1"_s);
    QCOMPARE(rows.at(choice.melodies.indexOf(tracks)), u"トラック 40000 (チャンネル 3) / 1"_s);
    imports::ImportedTune shared;
    shared.melodies = tune.melodies.mid(tracks - 2);
    const QStringList names = rowsOf(shared, imports::melodyChoice(shared));
    QVERIFY2(names.contains(u"トラック 40000 (チャンネル 2) / 1"_s), qPrintable(names.join(u", ")));
    QVERIFY2(names.contains(u"トラック 40000 (チャンネル 3) / 1"_s), qPrintable(names.join(u", ")));
    QVERIFY2(names.contains(u"トラック 39999 / 1"_s), qPrintable(names.join(u", ")));
}

QTEST_GUILESS_MAIN(TestMelody)
#include "tst_melody.moc"
