// The harmonica taken out of FluidR3_GM.sf2 as a soundfont of its own: it sounds the same as the
// harmonica of the whole file, holds one preset in a small part of the bytes, and a damaged file
// gives a failure, never a read outside it.
#include "notation/midiprogram.h"
#include "notation/scorereader.h"
#include "sound/offlinerender.h"
#include "sound/presetextract.h"
#include "sound/soundfont.h"
#include "sound/synth.h"
#include "sound/timeline.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace Qt::Literals::StringLiterals;
using sound::ExtractedPreset;
using sound::Synth;
using Failure = ExtractedPreset::Failure;

// Registers the failure enum with the meta-type system, so that damaged_data can use it as a
// column type and damaged can QFETCH it.
Q_DECLARE_METATYPE(ExtractedPreset::Failure)

namespace {

// Every test here reads this one installed file; initTestCase fails with an install hint when it
// cannot be opened.
const QString fluidR3 = u"/usr/share/sounds/sf2/FluidR3_GM.sf2"_s;

ExtractedPreset extractHarmonica(QByteArrayView file)
{
    // The 0 is the bank. holdsThePresetAlone reads it back at phdr + 22, and the "harmonica in
    // another bank" row, which moves the preset to bank 1, expects NoSuchPreset.
    return sound::extractPreset(file, 0, notation::harmonicaProgram);
}

// Where the body of the chunk `id` starts, looking into every LIST; -1 when there is none.
qsizetype chunkBody(QByteArrayView soundfont, QByteArrayView id)
{
    // Starts past the RIFF id, the RIFF size and the four-byte form type.
    qsizetype at = 12;
    // Stops while there is still room for a chunk's id and size, so neither read goes past the
    // end.
    while (at + 8 <= soundfont.size()) {
        const QByteArrayView name = soundfont.sliced(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(soundfont.data() + at + 4);
        if (name == id)
            return at + 8;
        // A LIST is stepped into, past its id, size and list type, so its sub-chunks are searched.
        // Any other chunk is stepped over with its pad byte: a chunk of size 5 at 100 leads to the
        // next at 100 + 8 + 5 + 1 = 114.
        at += name == "LIST" ? 12 : 8 + size + (size & 1);
    }
    return -1;
}

quint32 chunkSize(QByteArrayView soundfont, QByteArrayView id)
{
    // Reads the size field, the four bytes just before the body. It is meant for chunks known to
    // be in the file.
    return qFromLittleEndian<quint32>(soundfont.data() + chunkBody(soundfont, id) - 4);
}

// Writes in place, in little endian as SF2 stores it. The damaged cases use it to corrupt their
// own copies.
void setU16(QByteArray &bytes, qsizetype at, quint16 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

void setU32(QByteArray &bytes, qsizetype at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

} // namespace

// QtTest runs the slots in the order they are declared, each _data before its test. initTestCase
// fills m_bytes and m_harmonica, which every later slot and data function reads.
class PresetExtractTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void soundsTheSame_data();
    void soundsTheSame();
    void holdsThePresetAlone();
    void damaged_data();
    void damaged();
    void loadGivesReason_data();
    void loadGivesReason();
    void compressedSoundfontLoadsWhole();

private:
    // Stays open for the whole run, because m_bytes views memory mapped from it.
    QFile m_file { fluidR3 };
    QByteArrayView m_bytes;
    // The harmonica as extracted, a small soundfont the damaged cases start from.
    QByteArray m_harmonica;
    // Holds harmonica.sf2 and the files of loadGivesReason, and removes them when the test object
    // goes.
    QTemporaryDir m_dir;
    QString m_harmonicaFile;
};

void PresetExtractTest::initTestCase()
{
    QVERIFY2(m_file.open(QIODevice::ReadOnly),
        "FluidR3_GM.sf2 of fluid-soundfont-gm must be installed for these tests");
    // Maps the file rather than reading it, so the extraction works on the whole file's bytes in
    // place.
    const uchar *mapped = m_file.map(0, m_file.size());
    QVERIFY(mapped);
    m_bytes = QByteArrayView(mapped, m_file.size());
    const ExtractedPreset extracted = extractHarmonica(m_bytes);
    QCOMPARE(extracted.failure, Failure::None);
    m_harmonica = extracted.soundfont;
    QVERIFY(m_dir.isValid());
    // Written as a file so that soundsTheSame can load the extracted harmonica through
    // Synth::loadWhole, as FluidSynth reads any soundfont.
    m_harmonicaFile = m_dir.filePath(u"harmonica.sf2"_s);
    QFile file(m_harmonicaFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(m_harmonica), m_harmonica.size());
}

void PresetExtractTest::soundsTheSame_data()
{
    QTest::addColumn<QString>("score");
    // The time rendered after the last event, long enough for each row's release to be compared
    // too.
    QTest::addColumn<double>("tailMs");

    QTest::newRow("low: hole 1 blow") << u" ド(１:ふ)"_s << 300.0;
    QTest::newRow("middle: hole 4 blow and draw") << u" ド(４:ふ) レ(４:す)"_s << 300.0;
    QTest::newRow("high: hole 10 blow") << u" ド(10:ふ)"_s << 300.0;
    QTest::newRow("bends: hole 2 and 3 draw bent") << u" ﾌｧ#(２:すB) シb(３:すB)"_s << 300.0;
    QTest::newRow("overblow: hole 6") << u" ラ#(６:すO)"_s << 300.0;
    QTest::newRow("long note and its whole release") << u" ミ(５:ふ)--------"_s << 1500.0;
    // Quick notes whose releases overlap, across the samples' key ranges.
    QTest::newRow("quick run over every sample") << u" ド(１:ふ)- ミ(２:ふ)- ソ(３:ふ)- ド(４:ふ)- "
                                                    u"ミ(５:ふ)- ソ(６:ふ)- ド(７:ふ)- ミ(８:ふ)- "
                                                    u"ソ(９:ふ)- ド(10:ふ)-"_s
                                                 << 500.0;
}

// The same notes through the harmonica of the whole file and through the harmonica alone give the
// same samples, bit for bit.
void PresetExtractTest::soundsTheSame()
{
    QFETCH(QString, score);
    QFETCH(double, tailMs);

    const notation::ScoreReading reading = notation::parseScore(score);
    QCOMPARE(reading.problems.size(), 0);
    // Every synth below plays these same events, so any difference comes from the soundfont alone.
    const QList<sound::SoundEvent> events = sound::timeline(reading.notes, 240, 0);
    Synth::Loaded whole = Synth::loadWhole(fluidR3);
    Synth::Loaded alone = Synth::load(fluidR3);
    QVERIFY2(whole.synth, qPrintable(whole.reason));
    QVERIFY2(alone.synth, qPrintable(alone.reason));

    // And FluidSynth reading the extracted harmonica as a file of its own.
    Synth::Loaded extractedFile = Synth::loadWhole(m_harmonicaFile);
    QVERIFY2(extractedFile.synth, qPrintable(extractedFile.reason));

    const std::vector<float> fromWhole = sound::renderOffline(*whole.synth, events, tailMs);
    // Without this check, two silent renders would match and the test would pass on nothing.
    QVERIFY(std::any_of(
        fromWhole.begin(), fromWhole.end(), [](float sample) { return std::abs(sample) > 0.01f; }));
    // The extracted preset is checked twice: through the same file loaded by Synth::load, and
    // through the extracted file loaded whole.
    for (Synth *synth : { alone.synth.get(), extractedFile.synth.get() }) {
        const std::vector<float> rendered = sound::renderOffline(*synth, events, tailMs);
        // The sizes must match first, since std::mismatch walks fromWhole as far as rendered is
        // long.
        QCOMPARE(rendered.size(), fromWhole.size());
        // Compares floats with ==, so a single changed bit in any sample fails the row.
        const auto differs = std::mismatch(rendered.begin(), rendered.end(), fromWhole.begin());
        QVERIFY2(differs.first == rendered.end(),
            qPrintable(u"first difference at frame %1"_s.arg(differs.first - rendered.begin())));
    }
}

void PresetExtractTest::holdsThePresetAlone()
{
    const qsizetype phdr = chunkBody(m_harmonica, "phdr");
    QVERIFY(phdr > 0);
    // The harmonica and the record that ends the table.
    QCOMPARE(chunkSize(m_harmonica, "phdr"), 2u * 38u);
    // The 20-byte name comes first in a record, then the preset number at 20 and the bank at 22.
    QCOMPARE(QByteArrayView(m_harmonica).sliced(phdr, 9), "Harmonica");
    QCOMPARE(qFromLittleEndian<quint16>(m_harmonica.constData() + phdr + 20),
        quint16(notation::harmonicaProgram));
    QCOMPARE(qFromLittleEndian<quint16>(m_harmonica.constData() + phdr + 22), quint16(0));
    // The extracted soundfont must come to less than 1% of the full file.
    QVERIFY2(m_harmonica.size() < m_bytes.size() / 100,
        qPrintable(u"%1 bytes of %2"_s.arg(m_harmonica.size()).arg(m_bytes.size())));
    // Taking the harmonica out of the harmonica alone changes nothing.
    const ExtractedPreset again = extractHarmonica(m_harmonica);
    QCOMPARE(again.failure, Failure::None);
    QVERIFY(again.soundfont == m_harmonica);
}

void PresetExtractTest::damaged_data()
{
    QTest::addColumn<QByteArray>("soundfont");
    QTest::addColumn<Failure>("failure");

    // Every row corrupts the small extracted soundfont, not the mapped full file.
    const QByteArray &good = m_harmonica;
    const qsizetype phdr = chunkBody(good, "phdr");
    const qsizetype pbag = chunkBody(good, "pbag");
    const qsizetype pgen = chunkBody(good, "pgen");
    const qsizetype inst = chunkBody(good, "inst");
    const qsizetype ibag = chunkBody(good, "ibag");
    const qsizetype igen = chunkBody(good, "igen");
    const qsizetype shdr = chunkBody(good, "shdr");
    const qsizetype ifil = chunkBody(good, "ifil");
    // Sample headers are 46 bytes, and the last one ends the table. With a shdr of 184 bytes there
    // are 3 samples, indices 0 to 2, and index 3 names the terminal record.
    const qsizetype sampleCount = chunkSize(good, "shdr") / 46 - 1;
    // Copies good on every call, so no row sees another row's change.
    const auto changed = [&](auto change) {
        QByteArray bytes = good;
        change(bytes);
        return bytes;
    };
    // The first generator of a zone that is `kind`, in the generator table at `table`.
    const auto generator = [&](qsizetype table, QByteArrayView id, quint16 kind) {
        // Generator records are 4 bytes, the operator and then the amount, so at + 2 is the amount
        // that the rows below overwrite.
        for (qsizetype at = table; at < table + chunkSize(good, id); at += 4) {
            if (qFromLittleEndian<quint16>(good.constData() + at) == kind)
                return at;
        }
        return qsizetype(-1);
    };
    // 41 is the SF2 instrument generator and 53 its sampleID generator.
    const qsizetype instrumentGenerator = generator(pgen, "pgen", 41);
    const qsizetype sampleGenerator = generator(igen, "igen", 53);
    QVERIFY(instrumentGenerator > 0 && sampleGenerator > 0);

    QTest::newRow("empty") << QByteArray() << Failure::Damaged;
    QTest::newRow("not RIFF") << changed([](QByteArray &b) { b[0] = 'X'; }) << Failure::Damaged;
    QTest::newRow("truncated in the samples") << good.first(good.size() / 2) << Failure::Damaged;
    QTest::newRow("truncated in the preset tables, RIFF size to match") << changed(
        [&](QByteArray &b) {
            // Cuts inside the sample headers but rewrites the RIFF size to match, so only the
            // table checks can notice.
            b.truncate(shdr + 10);
            setU32(b, 4, quint32(b.size() - 8));
        }) << Failure::Damaged;
    QTest::newRow("RIFF size past the end")
        << changed([](QByteArray &b) { setU32(b, 4, quint32(b.size())); }) << Failure::Damaged;
    QTest::newRow("chunk size past the end")
        << changed([&](QByteArray &b) { setU32(b, phdr - 4, 0x7fffffff); }) << Failure::Damaged;
    QTest::newRow("table size not a whole number of records")
        << changed([&](QByteArray &b) { setU32(b, phdr - 4, 38 * 2 - 1); }) << Failure::Damaged;
    QTest::newRow("preset's bags past pbag")
        << changed([&](QByteArray &b) { setU16(b, phdr + 38 + 24, 0xffff); }) << Failure::Damaged;
    QTest::newRow("preset's bags backwards") << changed([&](QByteArray &b) {
        // The harmonica's bags would start at 1 and end at 0.
        setU16(b, phdr + 24, 1);
        setU16(b, phdr + 38 + 24, 0);
    }) << Failure::Damaged;
    QTest::newRow("pbag's generators past pgen")
        << changed([&](QByteArray &b) { setU16(b, pbag + 4, 0xfff0); }) << Failure::Damaged;
    QTest::newRow("pbag's modulators past pmod")
        << changed([&](QByteArray &b) { setU16(b, pbag + 6, 0xfff0); }) << Failure::Damaged;
    QTest::newRow("pgen's instrument past inst")
        << changed([&](QByteArray &b) { setU16(b, instrumentGenerator + 2, 1); })
        << Failure::Damaged;
    QTest::newRow("instrument's bags past ibag")
        << changed([&](QByteArray &b) { setU16(b, inst + 22 + 20, 0xffff); }) << Failure::Damaged;
    QTest::newRow("ibag's generators past igen")
        << changed([&](QByteArray &b) { setU16(b, ibag + 4, 0xfff0); }) << Failure::Damaged;
    QTest::newRow("igen's sample past shdr")
        << changed([&](QByteArray &b) { setU16(b, sampleGenerator + 2, quint16(sampleCount)); })
        << Failure::Damaged;
    QTest::newRow("sample range past smpl")
        << changed([&](QByteArray &b) { setU32(b, shdr + 24, 0x7fffffff); }) << Failure::Damaged;
    QTest::newRow("sample ending before it starts") << changed([&](QByteArray &b) {
        setU32(b, shdr + 20, 100);
        setU32(b, shdr + 24, 99);
    }) << Failure::Damaged;
    // ifil - 8 is the chunk's id. Renaming it leaves the file with no version chunk.
    QTest::newRow("no version") << changed([&](QByteArray &b) { b.replace(ifil - 8, 4, "ifiX"); })
                                << Failure::Damaged;
    QTest::newRow("no harmonica") << changed([&](QByteArray &b) {
        // The file stays sound but no preset has the harmonica's number, so the verdict is
        // NoSuchPreset rather than Damaged.
        setU16(b, phdr + 20, notation::harmonicaProgram + 1);
    }) << Failure::NoSuchPreset;
    QTest::newRow("harmonica in another bank")
        << changed([&](QByteArray &b) { setU16(b, phdr + 22, 1); }) << Failure::NoSuchPreset;
    QTest::newRow("compressed samples of version 3")
        << changed([&](QByteArray &b) { setU16(b, ifil, 3); }) << Failure::Unsupported;
    QTest::newRow("samples in ROM")
        << changed([&](QByteArray &b) { setU16(b, shdr + 44, 0x8001); }) << Failure::Unsupported;
}

void PresetExtractTest::damaged()
{
    QFETCH(QByteArray, soundfont);
    QFETCH(Failure, failure);

    const ExtractedPreset extracted = extractHarmonica(soundfont);
    QCOMPARE(extracted.failure, failure);
    // On any failure no partial soundfont comes back.
    QVERIFY(extracted.soundfont.isEmpty());
}

void PresetExtractTest::loadGivesReason_data()
{
    QTest::addColumn<QByteArray>("soundfont");
    QTest::addColumn<QString>("reason");

    QByteArray noHarmonica = m_harmonica;
    setU16(noHarmonica, chunkBody(noHarmonica, "phdr") + 20, notation::harmonicaProgram + 1);
    // Cutting the last 100 bytes makes the file unreadable as a soundfont.
    QTest::newRow("truncated") << m_harmonica.first(m_harmonica.size() - 100)
                               << u"サウンドフォントを読めません: "_s;
    QTest::newRow("no harmonica") << noHarmonica << u"サウンドフォントにハーモニカがありません: "_s;
}

void PresetExtractTest::loadGivesReason()
{
    QFETCH(QByteArray, soundfont);
    QFETCH(QString, reason);

    // Each row writes its own file, named after its data tag, so the expected reason holds that
    // row's path.
    const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".sf2");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(soundfont), soundfont.size());
    file.close();
    const Synth::Loaded loaded = Synth::load(path);
    QVERIFY(!loaded.synth);
    // The reason is the message followed by the path.
    QCOMPARE(loaded.reason, reason + path);
}

// An sf3 soundfont's samples are compressed: FluidSynth reads the whole file itself.
void PresetExtractTest::compressedSoundfontLoadsWhole()
{
    // The filter is case-sensitive, so it keeps only paths containing a lowercase ".sf3".
    const QStringList soundfonts = sound::systemSoundfonts().filter(u".sf3"_s);
    if (soundfonts.isEmpty())
        QSKIP("no sf3 soundfont installed");
    QFile file(soundfonts.first());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const uchar *mapped = file.map(0, file.size());
    QVERIFY(mapped);
    // Extraction refuses the compressed file, yet Synth::load below must still give a synth.
    QCOMPARE(extractHarmonica(QByteArrayView(mapped, file.size())).failure, Failure::Unsupported);
    const Synth::Loaded loaded = Synth::load(soundfonts.first());
    QVERIFY2(loaded.synth, qPrintable(loaded.reason));
}

// Runs with a core application, since nothing here draws.
QTEST_GUILESS_MAIN(PresetExtractTest)
#include "tst_presetextract.moc"
