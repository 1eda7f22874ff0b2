/*
 * Reads a MusicXML score into an ImportedTune in two passes, first unpacking the bytes when they
 * carry a zip signature. scoreOf streams the XML once and records, for each part, a flat list of
 * Items in document order, along with the titles and the part-list details. ticksPerQuarterOf then
 * picks one tick resolution from every <divisions>. timed walks each part's items to place notes
 * in ticks, join ties and keep one voice, and tuneOf gathers the results into melodies. Bad input
 * travels as BadFile and cancelling as Cancelled, both thrown from deep inside and caught only in
 * readMusicXml, which turns them into an ImportReading.
 */
#include "import/musicxmlreader.h"

#include "controls/progress.h"
#include "import/importmessages.h"
#include "import/mxlarchive.h"

#include <QHash>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace imports {

namespace {

using namespace Qt::Literals::StringLiterals;

// Past this many ticks a quarter, the ticks stop growing with each new <divisions> and lengths
// are rounded to them instead.
constexpr qint64 mostTicksPerQuarter = 1'000'000;
// Caps every duration before ticksOf scales it, so the product stays well inside qint64: at most
// 1e9 × 1'000'000 ticks over one division is 1e15 ticks.
constexpr double longestDuration = 1e9; // in divisions; anything longer is not music

// What the score says, in the order it says it, for one part; timed in a second pass, once
// every <divisions> in the file is known.
struct Item {
    // scoreOf writes items in the order they appear; timed reads them back in that order, so
    // position depends on it.
    enum Kind { MeasureStart, Divisions, Note, Backup, Forward, Time, Tempo, Transpose };
    Kind kind = MeasureStart;
    double duration = 0; // in the divisions then in force
    int value = 0; // divisions, transposing semitones, time signature beats
    // Used only by a Time item; it is checked later by isBarLength, not here.
    int beatType = 4;
    double tempo = 0;
    // For a note:
    int pitch = -1; // written MIDI key, -1 for a rest or an unpitched note
    int voice = 1;
    // A chord note starts with the note before it and does not move the position on.
    bool chord = false;
    bool grace = false;
    bool cue = false;
    // A note inside a tie chain has both flags set, because each flag comes from a separate <tie>
    // element.
    bool tieStart = false;
    bool tieStop = false;
};

struct Part {
    QString id;
    QString name;
    QList<Item> items;
    QString instrument; // the first <instrument-name>
    int program = -1; // the first <midi-program>, counted from 0
};

struct Score {
    QString workTitle;
    QString movementTitle;
    QList<Part> parts;
    QHash<QString, qsizetype> partIndex;

    // Finds the part with this id or appends a new one, keeping partIndex pointing at its place in
    // parts. Parts therefore keep the order of their first mention, and that order becomes each
    // melody's track. The returned reference is only good until the next append.
    Part &part(const QString &id)
    {
        auto found = partIndex.constFind(id);
        if (found != partIndex.cend())
            return parts[found.value()];
        partIndex.insert(id, parts.size());
        parts.append({ id, {}, {}, {}, -1 });
        return parts.last();
    }
};

// Carries a message for the user; thrown by scoreOf and tuneOf and caught in readMusicXml.
struct BadFile {
    QString message;
};

// The user called the reading off; thrown inside this reader only.
struct Cancelled { };

// Tells the progress the work done, of the file's bytes: three quarters for reading the XML, the
// last quarter for timing the parts.
class ReadingProgress {
public:
    ReadingProgress(Progress &progress, qsizetype fileSize)
        : m_progress(progress), m_fileSize(fileSize)
    {
    }
    // The XML is read this far, of `size` characters.
    void reading(qint64 offset, qint64 size)
    {
        // Counts tokens down, so the progress is told only once every eventsBetweenProgress
        // tokens.
        if (--m_eventsToProgress > 0)
            return;
        m_eventsToProgress = eventsBetweenProgress;
        // The XML is scaled into the first three quarters of the file size; for example, offset
        // 500 of 1000 in a 4000-byte file tells 0.5 × 0.75 × 4000 = 1500.
        tell(size > 0 ? qint64(double(offset) / double(size) * 0.75 * double(m_fileSize)) : 0);
    }
    // The parts before `part` are timed, of `parts`.
    void timing(qsizetype part, qsizetype parts)
    {
        const double timed = parts > 0 ? double(part) / double(parts) : 0;
        // For example, part 2 of 4 in a 4000-byte file tells (0.75 + 0.25 × 0.5) × 4000 = 3500.
        tell(qint64((0.75 + 0.25 * timed) * double(m_fileSize)));
    }

private:
    void tell(qint64 done)
    {
        // A false answer means the user called the reading off; throwing unwinds both passes at
        // once.
        if (!m_progress.advance(done))
            throw Cancelled {};
    }

    Progress &m_progress;
    qsizetype m_fileSize;
    int m_eventsToProgress = eventsBetweenProgress;
};

// Empty, unparsable, infinite or NaN text all read as 0.
double numberIn(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

int intIn(const QString &text)
{
    // Clamped before rounding, so the cast to int always fits.
    return int(std::lround(std::clamp(numberIn(text), -1e6, 1e6)));
}

QString textOf(QXmlStreamReader &xml)
{
    // Returns the element's own text, skipping any children, and leaves the reader at its end tag.
    return xml.readElementText(QXmlStreamReader::SkipChildElements);
}

int stepSemitones(QStringView step)
{
    // Semitones above C; any other letter, including lower case, gives -1, which pitchOf treats as
    // having no pitch.
    static const QHash<QString, int> steps { { u"C"_s, 0 }, { u"D"_s, 2 }, { u"E"_s, 4 },
        { u"F"_s, 5 }, { u"G"_s, 7 }, { u"A"_s, 9 }, { u"B"_s, 11 } };
    return steps.value(step.trimmed().toString(), -1);
}

int pitchOf(QXmlStreamReader &xml)
{
    int step = -1;
    double alter = 0;
    // A pitch without an <octave> is placed in octave 4.
    int octave = 4;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"step")
            step = stepSemitones(textOf(xml));
        else if (xml.name() == u"alter")
            alter = std::clamp(numberIn(textOf(xml)), -12.0, 12.0);
        else if (xml.name() == u"octave")
            octave = std::clamp(intIn(textOf(xml)), -1, 10);
        else
            xml.skipCurrentElement();
    }
    if (step < 0)
        return -1;
    // For example, C in octave 4 gives 5 × 12 + 0 = 60, and F with alter 1 in octave 3 gives 4 ×
    // 12 + 5 + 1 = 54. The clamps keep the result between -12 and 155; timed then clamps it to
    // 0–127 after transposing.
    return (octave + 1) * 12 + step + int(std::lround(alter));
}

Item noteOf(QXmlStreamReader &xml)
{
    // A note without a <voice> belongs to voice 1; a rest keeps pitch -1 but still has its
    // duration.
    Item note { Item::Note };
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        if (name == u"pitch")
            note.pitch = pitchOf(xml);
        else if (name == u"duration")
            note.duration = numberIn(textOf(xml));
        else if (name == u"voice")
            note.voice = intIn(textOf(xml));
        else if (name == u"chord" || name == u"grace" || name == u"cue" || name == u"tie") {
            if (name == u"chord")
                note.chord = true;
            else if (name == u"grace")
                note.grace = true;
            else if (name == u"cue")
                note.cue = true;
            else if (xml.attributes().value(u"type"_s) == u"start")
                note.tieStart = true;
            else if (xml.attributes().value(u"type"_s) == u"stop")
                note.tieStop = true;
            // These elements are read only for their presence, so the reader is moved past their
            // ends.
            xml.skipCurrentElement();
        } else {
            xml.skipCurrentElement(); // rest, unpitched, notations, lyrics, ...
        }
    }
    return note;
}

// Used for <backup> and <forward>; when there is no <duration> the result is 0, so the move goes
// nowhere.
double durationIn(QXmlStreamReader &xml)
{
    double duration = 0;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"duration")
            duration = numberIn(textOf(xml));
        else
            xml.skipCurrentElement();
    }
    return duration;
}

Item timeOf(QXmlStreamReader &xml)
{
    Item time { Item::Time };
    while (xml.readNextStartElement()) {
        if (xml.name() == u"beats") {
            // "3+2" is a bar of five beats.
            for (const QString &part : textOf(xml).split(u'+'))
                time.value += std::max(0, intIn(part));
        } else if (xml.name() == u"beat-type") {
            // A missing <beats> leaves value at 0, which isBarLength later rejects.
            time.beatType = intIn(textOf(xml));
        } else {
            xml.skipCurrentElement();
        }
    }
    return time;
}

Item transposeOf(QXmlStreamReader &xml)
{
    Item transpose { Item::Transpose };
    while (xml.readNextStartElement()) {
        // Both parts add up; for example, chromatic -2 with octave-change -1 gives -14. In timed,
        // each Transpose item replaces the one before it rather than adding to it.
        if (xml.name() == u"chromatic")
            transpose.value += std::clamp(intIn(textOf(xml)), -48, 48);
        else if (xml.name() == u"octave-change")
            transpose.value += 12 * std::clamp(intIn(textOf(xml)), -4, 4);
        else
            xml.skipCurrentElement();
    }
    return transpose;
}

// Reads what the score says, part by part, without timing it yet.
Score scoreOf(QByteArrayView bytes, ReadingProgress &progress)
{
    // Wraps the bytes without copying, so they must outlive the reader; they do, since the reader
    // lives only inside this function.
    QXmlStreamReader xml(QByteArray::fromRawData(bytes.data(), bytes.size()));
    Score score;
    QString scorePart; // the <score-part> of the part list being read
    QString part; // the <part> being read
    bool inMeasure = false;
    bool rootSeen = false;
    while (!xml.atEnd()) {
        // Progress is checked before every token, so a cancel is noticed even inside a long part.
        progress.reading(xml.characterOffset(), bytes.size());
        const QXmlStreamReader::TokenType token = xml.readNext();
        // Refused at the DTD, before any of its entities could be referenced.
        if (token == QXmlStreamReader::DTD && !xml.entityDeclarations().isEmpty())
            throw BadFile {
                u"実体 (<!ENTITY>) を宣言している MusicXML ファイルは読み込めません。"_s
            };
        // Closing tags clear the context, so elements outside a part's measure stop being
        // recorded.
        if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == u"measure")
                inMeasure = false;
            else if (xml.name() == u"part")
                part.clear();
            else if (xml.name() == u"score-part")
                scorePart.clear();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        // Only the first start element is checked, and it must be one of the two roots.
        if (!rootSeen) {
            if (name != u"score-partwise" && name != u"score-timewise")
                throw BadFile { u"MusicXML ファイルではありません。"_s };
            rootSeen = true;
        } else if (name == u"work-title") {
            score.workTitle = textOf(xml).simplified();
        } else if (name == u"movement-title") {
            score.movementTitle = textOf(xml).simplified();
        } else if (name == u"score-part") {
            scorePart = xml.attributes().value(u"id"_s).toString();
            // Registering the id here gives parts the order of the part list.
            score.part(scorePart);
        } else if (name == u"part-name" && !scorePart.isEmpty()) {
            score.part(scorePart).name = textOf(xml).simplified();
        } else if (name == u"instrument-name" && !scorePart.isEmpty()) {
            // Only the first <instrument-name> of a part is kept.
            if (Part &named = score.part(scorePart); named.instrument.isEmpty())
                named.instrument = textOf(xml).simplified();
        } else if (name == u"midi-program" && !scorePart.isEmpty()) {
            // <midi-program> counts from 1; for example, 1 becomes 0, 200 becomes 127, and 0 or
            // less becomes -1, meaning no program.
            if (Part &played = score.part(scorePart); played.program < 0)
                played.program = std::clamp(intIn(textOf(xml)) - 1, -1, 127);
        } else if (name == u"part") {
            part = xml.attributes().value(u"id"_s).toString();
            // In a timewise score a <measure> holds <part>s, so each part's share of a measure
            // starts its own measure.
            if (inMeasure) // timewise: the part's share of this measure
                score.part(part).items.append(Item { Item::MeasureStart });
        } else if (name == u"measure") {
            inMeasure = true;
            // In a partwise score a <part> holds <measure>s. Both layouts produce the same item
            // stream for each part.
            if (!part.isEmpty()) // partwise: the part's next measure
                score.part(part).items.append(Item { Item::MeasureStart });
        } else if (part.isEmpty() || !inMeasure) {
            continue;
        } else if (name == u"note") {
            score.part(part).items.append(noteOf(xml));
        } else if (name == u"backup" || name == u"forward") {
            Item move { name == u"backup" ? Item::Backup : Item::Forward };
            move.duration = durationIn(xml);
            score.part(part).items.append(move);
        } else if (name == u"divisions") {
            Item divisions { Item::Divisions };
            divisions.value = intIn(textOf(xml));
            // A <divisions> of zero or less is dropped, leaving the earlier one in force; this
            // keeps ticksOf from dividing by zero.
            if (divisions.value > 0)
                score.part(part).items.append(divisions);
        } else if (name == u"time") {
            score.part(part).items.append(timeOf(xml));
        } else if (name == u"transpose") {
            score.part(part).items.append(transposeOf(xml));
        } else if (name == u"sound" && xml.attributes().hasAttribute(u"tempo"_s)) {
            Item tempo { Item::Tempo };
            tempo.tempo = numberIn(xml.attributes().value(u"tempo"_s).toString());
            // An unparsable or non-positive tempo is dropped.
            if (tempo.tempo > 0)
                score.part(part).items.append(tempo);
        }
    }
    // hasError also covers a document that ends before its root closes.
    if (xml.hasError() || !rootSeen)
        throw BadFile { rootSeen
                ? u"MusicXML ファイルとして読めないところがあります (%1 行目)。"_s.arg(
                    xml.lineNumber())
                : u"MusicXML ファイルではありません。"_s };
    return score;
}

qint64 ticksPerQuarterOf(const Score &score)
{
    // Starts at 1 and takes the lowest common multiple; for example, divisions 3 and 4 give 12. A
    // <divisions> that would push past mostTicksPerQuarter is left out, and lengths in it are
    // rounded in ticksOf.
    qint64 ticks = 1;
    for (const Part &part : score.parts)
        for (const Item &item : part.items)
            if (item.kind == Item::Divisions) {
                const qint64 multiple = std::lcm(ticks, qint64(item.value));
                if (multiple <= mostTicksPerQuarter)
                    ticks = multiple;
            }
    return ticks;
}

bool isBarLength(int beats, int beatType)
{
    // The beat type must be a power of two from 1 to 64; the bit test rejects 6, because 6 & 5 is
    // 4.
    return beats > 0 && beatType > 0 && beatType <= 64 && (beatType & (beatType - 1)) == 0;
}

// One part's notes timed in ticks, with its time signatures and its first tempo.
struct TimedPart {
    QList<ImportedNote> notes;
    QList<TimeSignature> signatures;
    qint64 tempoTick = -1;
    double tempo = 0;
};

TimedPart timed(const Part &part, qint64 ticksPerQuarter)
{
    struct VoiceNote {
        int voice;
        ImportedNote note;
    };
    QList<VoiceNote> notes;
    // The key is voice × 128 + pitch, which is unique for each voice because pitch is 0–127.
    QHash<qint64, qsizetype> openTies; // voice and pitch to the note a tie goes on from
    TimedPart timedPart;
    // The signature in force; 4/4 at tick 0 is assumed until a valid <time>, but it is not
    // recorded by itself.
    TimeSignature written { 0, 4, 4 };
    qint64 divisions = 1;
    int transpose = 0;
    qint64 position = 0;
    qint64 measureStart = 0;
    qint64 furthest = 0; // the furthest point of the measure being read: its end
    // The start of the previous note, which a chord note shares.
    qint64 lastStart = 0;
    const auto ticksOf = [&](double duration) {
        // For example, with divisions 2 and 12 ticks a quarter, a duration of 3 gives 3 × 12 / 2 =
        // 18 ticks.
        return qint64(std::llround(std::clamp(duration, 0.0, longestDuration)
            * double(ticksPerQuarter) / double(divisions)));
    };
    // A signature replaces one at the same tick: a pickup's replaces the one written there.
    const auto setSignature = [&](const TimeSignature &signature) {
        QList<TimeSignature> &signatures = timedPart.signatures;
        if (!signatures.isEmpty() && signatures.last().tick == signature.tick)
            signatures.last() = signature;
        else
            signatures.append(signature);
    };
    // A measure of another length than its signature's (a pickup, a cadenza) gets its own.
    const auto closeMeasure = [&] {
        // For example, in 4/4 at 12 ticks a quarter, a bar is 48 ticks and a beat 12. A one-beat
        // pickup of length 12 gets 1/4 at its start, and 4/4 is set again at tick 12. A Time item
        // at the next measure's start replaces that 4/4 through setSignature. A length that is not
        // a whole number of beats leaves the signature as it is.
        const qint64 length = furthest - measureStart;
        const qint64 barTicks = written.beats * 4 * ticksPerQuarter / written.beatType;
        const qint64 beatTicks = 4 * ticksPerQuarter / written.beatType;
        // A measure of more beats than a number holds is no bar of any signature.
        if (length > 0 && beatTicks > 0 && length != barTicks && length % beatTicks == 0
            && length / beatTicks <= std::numeric_limits<int>::max()) {
            setSignature({ measureStart, int(length / beatTicks), written.beatType });
            setSignature({ furthest, written.beats, written.beatType });
        }
    };
    bool inMeasure = false;
    for (const Item &item : part.items) {
        switch (item.kind) {
        case Item::MeasureStart:
            if (inMeasure)
                closeMeasure();
            inMeasure = true;
            // A measure starts where the last one reached (furthest), not at position, which a
            // backup may have moved back.
            measureStart = position = furthest;
            break;
        case Item::Divisions:
            divisions = item.value;
            break;
        case Item::Transpose:
            transpose = item.value;
            break;
        case Item::Tempo:
            // Only the part's first tempo counts; tuneOf then picks the earliest tempo across all
            // parts.
            if (timedPart.tempoTick < 0) {
                timedPart.tempoTick = position;
                timedPart.tempo = item.tempo;
            }
            break;
        case Item::Time:
            if (isBarLength(item.value, item.beatType)) {
                written = { position, item.value, item.beatType };
                setSignature(written);
            }
            break;
        case Item::Backup:
            // A backup never goes back past the start of the measure.
            position = std::max(measureStart, position - ticksOf(item.duration));
            break;
        case Item::Forward:
            position += ticksOf(item.duration);
            break;
        case Item::Note: {
            // Grace notes take no time and are not kept.
            if (item.grace)
                break;
            const qint64 length = ticksOf(item.duration);
            const qint64 start = item.chord ? lastStart : position;
            if (!item.chord)
                position += length;
            lastStart = start;
            furthest = std::max(furthest, start + length);
            // Rests, unpitched notes and cue notes still take up time above but produce no note.
            if (item.pitch < 0 || item.cue)
                break;
            const int pitch = std::clamp(item.pitch + transpose, 0, 127);
            const qint64 tieKey = qint64(item.voice) * 128 + pitch;
            const auto open = openTies.constFind(tieKey);
            // A tie continuation lengthens the note already open for that voice and pitch. It
            // stays open when the note ties on again. A stop with no open tie falls through and
            // becomes a new note.
            if (item.tieStop && open != openTies.cend()) {
                notes[open.value()].note.end = start + length;
                if (!item.tieStart)
                    openTies.remove(tieKey);
                break;
            }
            notes.append(VoiceNote { item.voice, { pitch, start, start + length } });
            if (item.tieStart)
                openTies.insert(tieKey, notes.size() - 1);
            break;
        }
        }
        // Updated after every item, so a <forward> past the last note also lengthens the measure.
        furthest = std::max(furthest, position);
    }
    if (inMeasure)
        closeMeasure();

    // One voice: voice 1, or the lowest there is.
    int voice = 0;
    // For example, voices 3 and 2 give 2; any note in voice 1 makes the choice voice 1.
    for (const VoiceNote &note : notes)
        if (voice == 0 || note.voice == 1 || (voice != 1 && note.voice < voice))
            voice = note.voice;
    QList<ImportedNote> &kept = timedPart.notes;
    for (const VoiceNote &note : notes)
        if (note.voice == voice)
            kept.append(note.note);
    // A backup lets later items start earlier, so the notes are sorted; a stable sort keeps notes
    // with the same start in the order they were read.
    std::stable_sort(kept.begin(), kept.end(),
        [](const ImportedNote &a, const ImportedNote &b) { return a.start < b.start; });
    return timedPart;
}

ImportedTune tuneOf(QByteArrayView bytes, Progress &reportTo)
{
    ReadingProgress progress(reportTo, bytes.size());
    // The size checks come before any unpacking; a file that unpacks too large is refused by the
    // archive reader instead.
    if (bytes.isEmpty())
        throw BadFile { emptyFileMessage() };
    if (bytes.size() > maximumFileSize)
        throw BadFile { fileTooLargeMessage() };
    QByteArray unpacked;
    if (looksLikeZip(bytes)) {
        MxlScore mxl = scoreOfMxl(bytes);
        if (!mxl.error.isEmpty())
            throw BadFile { mxl.error };
        unpacked = std::move(mxl.score);
        // bytes now views unpacked, which lives until this function returns.
        bytes = unpacked;
    }
    const Score score = scoreOf(bytes, progress);
    ImportedTune tune;
    const qint64 ticksPerQuarter = ticksPerQuarterOf(score);
    // The cast fits because ticksPerQuarterOf never goes above 1'000'000.
    tune.ticksPerQuarter = int(ticksPerQuarter);
    tune.title = score.workTitle.isEmpty() ? score.movementTitle : score.workTitle;
    qint64 tempoTick = -1;
    for (qsizetype index = 0; index < score.parts.size(); ++index) {
        progress.timing(index, score.parts.size());
        TimedPart part = timed(score.parts.at(index), ticksPerQuarter);
        // The first part gives the signatures even when it has no notes to keep.
        if (index == 0)
            tune.timeSignatures = part.signatures;
        // The earliest tempo wins; when two parts have the same tick, the earlier part keeps it.
        if (part.tempoTick >= 0 && (tempoTick < 0 || part.tempoTick < tempoTick)) {
            tempoTick = part.tempoTick;
            tune.quarterNotesPerMinute = part.tempo;
        }
        // A part with no kept notes adds no melody but still uses up its index, so track numbers
        // can have gaps.
        if (part.notes.isEmpty())
            continue;
        ImportedMelody melody;
        melody.name = score.parts.at(index).name;
        melody.instrument = score.parts.at(index).instrument;
        melody.program = score.parts.at(index).program;
        melody.track = int(index);
        melody.notes = std::move(part.notes);
        tune.melodies.append(std::move(melody));
    }
    return tune;
}

} // namespace

ImportReading readMusicXml(QByteArrayView bytes, Progress &progress)
{
    try {
        return { tuneOf(bytes, progress), {} };
    } catch (const BadFile &bad) {
        // A failure returns no tune, only the message; a cancelled reading has its third field set
        // instead.
        return { {}, bad.message };
    } catch (const Cancelled &) {
        return { {}, {}, true };
    }
}

ImportReading readMusicXml(QByteArrayView bytes)
{
    // Reads with a NoProgress in place of a caller's progress.
    NoProgress progress;
    return readMusicXml(bytes, progress);
}

} // namespace imports
