#include "sound/presetextract.h"

#include <QHash>
#include <QList>
#include <QtEndian>
#include <algorithm>
#include <limits>
#include <optional>

namespace sound {

namespace {

using Failure = ExtractedPreset::Failure;

// Thrown on the first fault found, caught once in extractPreset.
struct Fault {
    Failure failure;
};

[[noreturn]] void damaged()
{
    throw Fault { Failure::Damaged };
}

quint16 u16(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.data() + at);
}

quint32 u32(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

// A count or index of the new soundfont, which must fit its 16-bit fields.
quint16 index16(qsizetype index)
{
    if (index > std::numeric_limits<quint16>::max())
        damaged();
    return quint16(index);
}

void appendU16(QByteArray &bytes, quint16 value)
{
    char le[2];
    qToLittleEndian(value, le);
    bytes.append(le, 2);
}

void appendU32(QByteArray &bytes, quint32 value)
{
    char le[4];
    qToLittleEndian(value, le);
    bytes.append(le, 4);
}

void setU16(QByteArray &bytes, qsizetype at, quint16 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

void setU32(QByteArray &bytes, qsizetype at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

struct Chunk {
    QByteArrayView id;
    QByteArrayView body;
};

// The chunks one after another in `bytes`. A chunk of odd size is followed by a zero byte that
// pads it to an even size, but some soundfonts leave it out; no chunk's name starts with a zero.
QList<Chunk> chunksIn(QByteArrayView bytes)
{
    QList<Chunk> chunks;
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 8)
            damaged();
        const qint64 size = u32(bytes, at + 4);
        if (size > bytes.size() - at - 8)
            damaged();
        chunks.append({ bytes.sliced(at, 4), bytes.sliced(at + 8, qsizetype(size)) });
        at += 8 + qsizetype(size);
        if (at < bytes.size() && size % 2 && bytes.at(at) == '\0')
            ++at;
    }
    return chunks;
}

// The body of the chunk named `id` among `chunks`, after its list type when it is a LIST.
QByteArrayView find(const QList<Chunk> &chunks, QByteArrayView id, QByteArrayView listType = {})
{
    for (const Chunk &chunk : chunks) {
        if (listType.isEmpty() && chunk.id == id)
            return chunk.body;
        if (!listType.isEmpty() && chunk.id == "LIST" && chunk.body.size() >= 4
            && chunk.body.first(4) == listType)
            return chunk.body.sliced(4);
    }
    return {};
}

// A table of fixed-size records; the last one ends the table and belongs to no zone or sample.
struct Records {
    QByteArrayView bytes;
    qsizetype size;

    qsizetype count() const { return bytes.size() / size; }
    QByteArrayView at(qsizetype index) const { return bytes.sliced(index * size, size); }
};

Records records(const QList<Chunk> &pdta, QByteArrayView id, qsizetype size)
{
    const Records table { find(pdta, id), size };
    if (table.bytes.size() % size != 0 || table.count() < 1)
        damaged();
    return table;
}

// The generators and modulators of one zone, as raw records.
struct Zone {
    QByteArrayView generators;
    QByteArrayView modulators;
};

// One level of a soundfont, presets or instruments: each header's run of bags, each bag's run of
// generators and modulators.
struct Level {
    Records headers;
    qsizetype bagField; // where in a header its first bag's index is
    Records bags;
    Records generators;
    Records modulators;

    // The zones of header `index`, which is not the last one.
    QList<Zone> zonesOf(qsizetype index) const
    {
        const int first = u16(headers.at(index), bagField);
        const int end = u16(headers.at(index + 1), bagField);
        if (first > end || end >= bags.count())
            damaged();
        QList<Zone> zones;
        for (int bag = first; bag < end; ++bag) {
            const int firstGenerator = u16(bags.at(bag), 0);
            const int endGenerator = u16(bags.at(bag + 1), 0);
            const int firstModulator = u16(bags.at(bag), 2);
            const int endModulator = u16(bags.at(bag + 1), 2);
            if (firstGenerator > endGenerator || endGenerator > generators.count()
                || firstModulator > endModulator || endModulator > modulators.count())
                damaged();
            zones.append({ generators.bytes.sliced(firstGenerator * generators.size,
                               (endGenerator - firstGenerator) * generators.size),
                modulators.bytes.sliced(firstModulator * modulators.size,
                    (endModulator - firstModulator) * modulators.size) });
        }
        return zones;
    }
};

// Old indices in the order first used, and the new index of each.
class Renumbering {
public:
    explicit Renumbering(qsizetype limit) : m_limit(limit) { }

    // The new index of `old`, which must be below the limit.
    quint16 add(int old)
    {
        if (old >= m_limit)
            damaged();
        const auto found = m_new.constFind(old);
        if (found != m_new.cend())
            return *found;
        m_old.append(old);
        return m_new.emplace(old, quint16(m_old.size() - 1)).value();
    }
    const QList<int> &old() const { return m_old; }
    std::optional<quint16> newIndex(int old) const
    {
        const auto found = m_new.constFind(old);
        return found == m_new.cend() ? std::nullopt : std::optional<quint16>(*found);
    }

private:
    qsizetype m_limit;
    QList<int> m_old;
    QHash<int, quint16> m_new;
};

// A level of the new soundfont as it is written.
struct WrittenLevel {
    QByteArray headers, bags, generators, modulators;

    qsizetype bagCount() const { return bags.size() / 4; }

    // Appends the zones, with each generator `indexGenerator` pointing where `renumber` says.
    template<typename Renumber>
    void appendZones(const QList<Zone> &zones, quint16 indexGenerator, Renumber renumber)
    {
        for (const Zone &zone : zones) {
            appendU16(bags, index16(generators.size() / 4));
            appendU16(bags, index16(modulators.size() / 10));
            for (qsizetype at = 0; at < zone.generators.size(); at += 4) {
                const quint16 kind = u16(zone.generators, at);
                appendU16(generators, kind);
                appendU16(generators,
                    kind == indexGenerator ? renumber(u16(zone.generators, at + 2))
                                           : u16(zone.generators, at + 2));
            }
            modulators.append(zone.modulators);
        }
    }

    // The closing header named `name`, with its bag, generator and modulator.
    void close(const char *name, qsizetype headerSize, qsizetype bagField)
    {
        QByteArray last(headerSize, '\0');
        std::copy_n(name, 3, last.data());
        setU16(last, bagField, index16(bagCount()));
        headers.append(last);
        appendU16(bags, index16(generators.size() / 4));
        appendU16(bags, index16(modulators.size() / 10));
        generators.append(4, '\0');
        modulators.append(10, '\0');
    }
};

QByteArray chunk(QByteArrayView id, const QByteArray &body)
{
    QByteArray bytes = id.toByteArray();
    appendU32(bytes, quint32(body.size()));
    bytes.append(body);
    if (body.size() % 2)
        bytes.append('\0');
    return bytes;
}

QByteArray list(QByteArrayView type, const QByteArray &chunks)
{
    return chunk("LIST", type.toByteArray() + chunks);
}

constexpr qsizetype presetHeaderSize = 38, presetBagField = 24;
constexpr qsizetype instrumentHeaderSize = 22, instrumentBagField = 20;
constexpr qsizetype sampleHeaderSize = 46;
constexpr quint16 instrumentGenerator = 41, sampleGenerator = 53;
// Zero sample points after each sample, which the SF2 format asks for so that interpolation
// past a sample's end reads silence.
constexpr qsizetype samplePadding = 46;
constexpr quint16 linkedSampleTypes = 2 | 4 | 8, compressedSample = 0x10, romSample = 0x8000;

ExtractedPreset extract(QByteArrayView file, int bank, int program)
{
    if (file.size() < 12 || file.first(4) != "RIFF" || file.sliced(8, 4) != "sfbk")
        damaged();
    const qint64 riffSize = u32(file, 4);
    if (riffSize < 4 || riffSize > file.size() - 8)
        damaged();
    const QList<Chunk> top = chunksIn(file.sliced(12, qsizetype(riffSize) - 4));
    const QByteArrayView info = find(top, {}, "INFO");
    const QByteArrayView version = find(chunksIn(info), "ifil");
    if (version.size() != 4)
        damaged();
    if (u16(version, 0) != 2)
        throw Fault { Failure::Unsupported };
    const QList<Chunk> sdta = chunksIn(find(top, {}, "sdta"));
    const QList<Chunk> pdta = chunksIn(find(top, {}, "pdta"));

    const Level presets { records(pdta, "phdr", presetHeaderSize), presetBagField,
        records(pdta, "pbag", 4), records(pdta, "pgen", 4), records(pdta, "pmod", 10) };
    const Level instruments { records(pdta, "inst", instrumentHeaderSize), instrumentBagField,
        records(pdta, "ibag", 4), records(pdta, "igen", 4), records(pdta, "imod", 10) };
    const Records samples = records(pdta, "shdr", sampleHeaderSize);

    qsizetype preset = 0;
    while (preset < presets.headers.count() - 1
        && (u16(presets.headers.at(preset), 22) != bank
            || u16(presets.headers.at(preset), 20) != program))
        ++preset;
    if (preset == presets.headers.count() - 1)
        throw Fault { Failure::NoSuchPreset };

    WrittenLevel writtenPresets;
    Renumbering usedInstruments(instruments.headers.count() - 1);
    QByteArray presetHeader = presets.headers.at(preset).toByteArray();
    setU16(presetHeader, presetBagField, 0);
    writtenPresets.headers.append(presetHeader);
    writtenPresets.appendZones(presets.zonesOf(preset), instrumentGenerator,
        [&](int old) { return usedInstruments.add(old); });
    writtenPresets.close("EOP", presetHeaderSize, presetBagField);

    WrittenLevel writtenInstruments;
    Renumbering usedSamples(samples.count() - 1);
    for (const int old : usedInstruments.old()) {
        QByteArray header = instruments.headers.at(old).toByteArray();
        setU16(header, instrumentBagField, index16(writtenInstruments.bagCount()));
        writtenInstruments.headers.append(header);
        writtenInstruments.appendZones(instruments.zonesOf(old), sampleGenerator,
            [&](int sample) { return usedSamples.add(sample); });
    }
    writtenInstruments.close("EOI", instrumentHeaderSize, instrumentBagField);

    // The other half of each stereo pair comes along.
    for (qsizetype i = 0; i < usedSamples.old().size(); ++i) {
        const QByteArrayView header = samples.at(usedSamples.old().at(i));
        const quint16 type = u16(header, 44);
        if (type & (compressedSample | romSample))
            throw Fault { Failure::Unsupported };
        const quint16 link = u16(header, 42);
        if ((type & linkedSampleTypes) && link < samples.count() - 1)
            usedSamples.add(link);
    }

    const QByteArrayView smpl = find(sdta, "smpl");
    const qint64 points = smpl.size() / 2;
    // FluidSynth ignores 24-bit low bytes of any other size, and so does this.
    QByteArrayView sm24 = find(sdta, "sm24");
    if (sm24.size() != (points + 1) / 2 * 2)
        sm24 = {};
    QByteArray writtenSmpl, writtenSm24, writtenSamples;
    for (const int old : usedSamples.old()) {
        QByteArray header = samples.at(old).toByteArray();
        const qint64 start = u32(header, 20), end = u32(header, 24);
        if (start > end || end > points)
            damaged();
        const qint64 newStart = writtenSmpl.size() / 2;
        // Samples that share their points would be copied once each: more than the file holds.
        if (newStart + end - start > points + samplePadding * usedSamples.old().size())
            throw Fault { Failure::Unsupported };
        const qint64 shift = newStart - start;
        const auto moved = [&](qsizetype field) {
            setU32(header, field,
                quint32(std::clamp<qint64>(
                    u32(header, field) + shift, 0, std::numeric_limits<quint32>::max())));
        };
        moved(20);
        moved(24);
        moved(28);
        moved(32);
        const quint16 link = u16(header, 42);
        setU16(header, 42, usedSamples.newIndex(link).value_or(0));
        writtenSamples.append(header);
        writtenSmpl.append(smpl.sliced(start * 2, (end - start) * 2));
        writtenSmpl.append(samplePadding * 2, '\0');
        if (!sm24.isEmpty()) {
            writtenSm24.append(sm24.sliced(start, end - start));
            writtenSm24.append(samplePadding, '\0');
        }
    }
    writtenSamples.append(sampleHeaderSize, '\0');
    std::copy_n("EOS", 3, writtenSamples.end() - sampleHeaderSize);

    QByteArray sampleData = chunk("smpl", writtenSmpl);
    if (!writtenSm24.isEmpty()) {
        // The size FluidSynth takes: a low byte a point, rounded up to an even size.
        if (writtenSm24.size() % 2)
            writtenSm24.append('\0');
        sampleData += chunk("sm24", writtenSm24);
    }
    const QByteArray body = list("INFO", info.toByteArray()) + list("sdta", sampleData)
        + list("pdta",
            chunk("phdr", writtenPresets.headers) + chunk("pbag", writtenPresets.bags)
                + chunk("pmod", writtenPresets.modulators)
                + chunk("pgen", writtenPresets.generators)
                + chunk("inst", writtenInstruments.headers) + chunk("ibag", writtenInstruments.bags)
                + chunk("imod", writtenInstruments.modulators)
                + chunk("igen", writtenInstruments.generators) + chunk("shdr", writtenSamples));
    return { chunk("RIFF", "sfbk" + body), Failure::None };
}

} // namespace

ExtractedPreset extractPreset(QByteArrayView file, int bank, int program)
{
    try {
        return extract(file, bank, program);
    } catch (const Fault &fault) {
        return { QByteArray(), fault.failure };
    }
}

} // namespace sound
