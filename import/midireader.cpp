/*
 * Reads a Standard MIDI File into an ImportedTune. readMidi calls readTune, which checks the
 * header chunk and hands each MTrk chunk to readTrack. readTrack walks the chunk's events with a
 * ByteCursor and pairs strikes with releases through SoundingNotes, giving one melody for each
 * channel that holds notes. Meta events add tempos, time signatures and names to the TuneBeingRead
 * that all tracks share, and tell() runs at each event so the reading can report progress and be
 * called off. Faults and cancelling travel as BadFile and Cancelled, which readMidi turns into its
 * result.
 */
#include "import/midireader.h"

#include "controls/progress.h"
#include "import/importmessages.h"
#include "import/textbytes.h"

#include <algorithm>
#include <array>
#include <deque>
#include <map>

namespace imports {

namespace {

using namespace Qt::Literals::StringLiterals;

constexpr int channelCount = 16;
constexpr int drumChannel = 9; // channel 10 as players count them
constexpr int keyCount = 128;
constexpr int defaultMicrosecondsPerQuarter = 500'000; // 120 quarter notes a minute

// What is wrong with the file, thrown inside this reader only and returned as its error.
struct BadFile {
    QString message;
};

// The user called the reading off; thrown inside this reader only.
struct Cancelled { };

QString truncatedFile()
{
    return u"ファイルが途中で切れています。"_s;
}

QString brokenFile()
{
    return u"MIDI ファイルとして読めないところがあります。"_s;
}

// Reads big-endian numbers and variable-length quantities from a span of bytes; running past
// its end throws the message it was given.
class ByteCursor {
public:
    // pastEnd is what a read past the end throws: truncatedFile for the file's chunks, brokenFile
    // inside a track, whose events overrunning its own length mean a broken track rather than a
    // cut file.
    ByteCursor(QByteArrayView bytes, QString pastEnd)
        : m_bytes(bytes), m_pastEnd(std::move(pastEnd))
    {
    }

    bool atEnd() const { return m_position >= m_bytes.size(); }
    const char *here() const { return m_bytes.data() + m_position; }
    qsizetype left() const { return m_bytes.size() - m_position; }

    quint8 byte()
    {
        need(1);
        return quint8(m_bytes[m_position++]);
    }
    quint8 peek()
    {
        need(1);
        return quint8(m_bytes[m_position]);
    }
    // Reads size bytes, most significant first: 00 00 00 06 gives 6. The callers ask for 2 or 4
    // bytes, which fit in a quint32.
    quint32 bigEndian(int size)
    {
        quint32 value = 0;
        for (int i = 0; i < size; ++i)
            value = (value << 8) | byte();
        return value;
    }
    // Seven bits a byte, the high bit set on all but the last; at most four bytes.
    quint32 variableLength()
    {
        quint32 value = 0;
        for (int i = 0; i < 4; ++i) {
            const quint8 b = byte();
            // Example: 0x81 0x00 gives (1 << 7) | 0 = 128; the lone byte 0x40 gives 64.
            value = (value << 7) | (b & 0x7F);
            if ((b & 0x80) == 0)
                return value;
        }
        // A fourth byte that still has its high bit set ends no number.
        throw BadFile { brokenFile() };
    }
    QByteArrayView take(qsizetype size)
    {
        need(size);
        // The view points into the same bytes, so what is taken lives only as long as the caller's
        // buffer.
        const QByteArrayView taken = m_bytes.sliced(m_position, size);
        m_position += size;
        return taken;
    }

private:
    void need(qsizetype size)
    {
        if (size > left())
            throw BadFile { m_pastEnd };
    }

    QByteArrayView m_bytes;
    QString m_pastEnd;
    qsizetype m_position = 0;
};

struct Tempo {
    qint64 tick = 0;
    quint32 microsecondsPerQuarter = defaultMicrosecondsPerQuarter;
};

// The starts of the notes sounding on each channel and key, first struck first.
class SoundingNotes {
public:
    void strike(int channel, int key, qint64 tick)
    {
        // channel * 128 + key is unique for channels 0 to 15 and keys 0 to 127. A key struck twice
        // before its release keeps both starts, and releases end them first struck first.
        m_starts[channel * keyCount + key].push_back(tick);
    }
    // The start of the note that the release ends, or -1 when none was sounding.
    qint64 release(int channel, int key)
    {
        const auto found = m_starts.find(channel * keyCount + key);
        if (found == m_starts.end() || found->second.empty())
            return -1;
        const qint64 start = found->second.front();
        found->second.pop_front();
        return start;
    }
    // Ends every note still sounding, as the end of a track does.
    template<typename End>
    void releaseAll(End end)
    {
        // index / keyCount and index % keyCount undo the packing of strike(). The map is emptied
        // so the next track starts with nothing sounding.
        for (const auto &[index, starts] : m_starts)
            for (const qint64 start : starts)
                end(index / keyCount, index % keyCount, start);
        m_starts.clear();
    }

private:
    std::map<int, std::deque<qint64>> m_starts;
};

// Kept for the whole file: tempos and time signatures gather from every track, while readTrack
// clears instrumentName for each one.
struct TuneBeingRead {
    ImportedTune tune;
    QList<Tempo> tempos;
    SoundingNotes sounding;
    QString instrumentName; // of the track being read
    QByteArrayView file;
    Progress *progress = nullptr;
    int eventsToProgress = eventsBetweenProgress;

    // Called at each event; tells the progress now and then.
    void tell(const char *at)
    {
        // Only every eventsBetweenProgress-th call reports. The offset is from the file's start,
        // since each track's bytes are a view into the file. A false return from advance() stops
        // the reading with Cancelled.
        if (--eventsToProgress > 0)
            return;
        eventsToProgress = eventsBetweenProgress;
        if (!progress->advance(at - file.data()))
            throw Cancelled {};
    }
};

int dataBytesOf(quint8 status)
{
    // Only channel messages (0x80 to 0xEF) reach here. Program change and channel pressure carry
    // one data byte; all the others carry two.
    switch (status & 0xF0) {
    case 0xC0: // program change
    case 0xD0: // channel pressure
        return 1;
    default:
        return 2;
    }
}

void readMeta(ByteCursor &track, qint64 tick, TuneBeingRead &reading, QString &trackName)
{
    // A meta event is a type byte, a variable length, then that many data bytes; the data is taken
    // whatever the type, so an unknown type is skipped. The first track name (0x03) and the first
    // instrument name (0x04) are kept.
    const quint8 type = track.byte();
    const QByteArrayView data = track.take(track.variableLength());
    if (type == 0x03 && trackName.isEmpty()) {
        trackName = textOfBytes(data);
    } else if (type == 0x04 && reading.instrumentName.isEmpty()) {
        reading.instrumentName = textOfBytes(data);
    } else if (type == 0x51 && data.size() == 3) {
        const quint32 microseconds
            = quint32(quint8(data[0])) << 16 | quint32(quint8(data[1])) << 8 | quint8(data[2]);
        // A zero tempo is dropped; readTune divides by it.
        if (microseconds > 0)
            reading.tempos.append({ tick, microseconds });
    } else if (type == 0x58 && data.size() >= 2) {
        const int beats = quint8(data[0]);
        const int powerOfTwo = quint8(data[1]);
        // The second byte is the beat type as a power of two: 6 and 3 give 6/8. Powers up to 6
        // keep the beat type at 64 at most.
        if (beats > 0 && powerOfTwo <= 6)
            reading.tune.timeSignatures.append({ tick, beats, 1 << powerOfTwo });
    }
}

// Reads one track's notes into melodies of their own, one for each channel; returns whether it
// held any note, and its name in *name.
bool readTrack(QByteArrayView bytes, int trackNumber, TuneBeingRead &reading, QString *name)
{
    ByteCursor track(bytes, brokenFile());
    std::array<ImportedMelody, channelCount> channels;
    // Cleared here because readMeta keeps only the first instrument name it meets.
    reading.instrumentName.clear();
    qint64 tick = 0;
    quint8 runningStatus = 0;
    // tick is captured by reference, so a note ends at the tick of the event that ends it. At
    // releaseAll that is the track's last tick.
    const auto endNote = [&](int channel, int key, qint64 start) {
        channels[std::size_t(channel)].notes.append({ key, start, tick });
    };
    while (!track.atEnd()) {
        reading.tell(track.here());
        tick += track.variableLength();
        // A byte with the high bit set is a status and is consumed. Otherwise the last channel
        // status runs on, and the peeked byte stays to be read as the first data byte.
        quint8 status = track.peek();
        if (status & 0x80)
            track.byte();
        else if (runningStatus != 0)
            status = runningStatus; // running status: the byte read is the first data byte
        else
            throw BadFile { brokenFile() };

        if (status == 0xFF) {
            // Meta and system exclusive events cancel running status, so a data byte after them
            // without a status is a fault.
            runningStatus = 0;
            readMeta(track, tick, reading, *name);
            continue;
        }
        if (status == 0xF0 || status == 0xF7) { // system exclusive
            runningStatus = 0;
            track.take(track.variableLength());
            continue;
        }
        if (status >= 0xF0) // no other system message belongs in a file
            throw BadFile { brokenFile() };

        runningStatus = status;
        const quint8 key = track.byte();
        // A one-data-byte message gets velocity 0. The kind checks below keep a program change
        // from being read as a release.
        const quint8 velocity = dataBytesOf(status) == 2 ? track.byte() : 0;
        if ((key | velocity) & 0x80)
            throw BadFile { brokenFile() };
        const int channel = status & 0x0F;
        const int kind = status & 0xF0;
        // A note-on with velocity 0 is a release. A release with no note sounding is ignored.
        if (kind == 0x90 && velocity > 0) {
            reading.sounding.strike(channel, key, tick);
        } else if (kind == 0x80 || kind == 0x90) {
            const qint64 start = reading.sounding.release(channel, key);
            if (start >= 0)
                endNote(channel, key, start);
        } else if (kind == 0xC0 && channels[std::size_t(channel)].program < 0) {
            channels[std::size_t(channel)].program = key;
        }
    }
    reading.sounding.releaseAll(endNote);

    bool holdsNotes = false;
    for (int channel = 0; channel < channelCount; ++channel) {
        ImportedMelody &melody = channels[std::size_t(channel)];
        if (melody.notes.isEmpty())
            continue;
        holdsNotes = true;
        // Notes are appended as they end. Sorting by start, stably, keeps notes that start
        // together in the order they ended.
        std::stable_sort(melody.notes.begin(), melody.notes.end(),
            [](const ImportedNote &a, const ImportedNote &b) { return a.start < b.start; });
        melody.name = *name;
        melody.instrument = reading.instrumentName;
        melody.track = trackNumber;
        melody.channel = channel;
        melody.drums = channel == drumChannel;
        reading.tune.melodies.append(std::move(melody));
    }
    return holdsNotes;
}

ImportedTune readTune(QByteArrayView bytes, Progress &progress)
{
    if (bytes.isEmpty())
        throw BadFile { emptyFileMessage() };
    if (bytes.size() > maximumFileSize)
        throw BadFile { fileTooLargeMessage() };
    if (!bytes.startsWith("MThd"))
        throw BadFile { u"MIDI ファイルではありません。"_s };

    ByteCursor file(bytes, truncatedFile());
    file.take(4);
    // The header must hold format, track count and division, 2 bytes each. Any bytes beyond those
    // 6 are skipped, since take() consumes the whole header.
    const quint32 headerSize = file.bigEndian(4);
    if (headerSize < 6)
        throw BadFile { brokenFile() };
    ByteCursor header(file.take(headerSize), truncatedFile());
    const quint32 format = header.bigEndian(2);
    const quint32 trackCount = header.bigEndian(2);
    const quint32 division = header.bigEndian(2);
    // The high bit of the division marks SMPTE timing.
    if (division & 0x8000)
        throw BadFile { u"時間が SMPTE のフレームで数えられた MIDI ファイルです。読み込めるのは、"
                        u"4 分音符あたりの数で数えられたものだけです。"_s };
    if (division == 0)
        throw BadFile { brokenFile() };
    if (format == 2)
        throw BadFile { u"タイプ 2 (独立した曲の集まり) の MIDI ファイルは読み込めません。"_s };
    if (format > 2)
        throw BadFile { brokenFile() };

    TuneBeingRead reading;
    reading.file = bytes;
    reading.progress = &progress;
    reading.tune.ticksPerQuarter = int(division);
    quint32 tracksRead = 0;
    // Chunks of other types are skipped without counting, so the loop reads trackCount MTrk
    // chunks. Running out of bytes first throws truncatedFile.
    while (tracksRead < trackCount) {
        const QByteArrayView type = file.take(4);
        const QByteArrayView data = file.take(file.bigEndian(4));
        if (type != "MTrk")
            continue; // chunks of other types are for other programs
        QString name;
        const bool holdsNotes = readTrack(data, int(tracksRead), reading, &name);
        // The title is the first track's name when it is the only track (format 0) or holds no
        // notes.
        if (tracksRead == 0 && (!holdsNotes || format == 0))
            reading.tune.title = name;
        ++tracksRead;
    }

    std::stable_sort(reading.tempos.begin(), reading.tempos.end(),
        [](const Tempo &a, const Tempo &b) { return a.tick < b.tick; });
    // After sorting, the earliest tempo sets the speed: 500,000 microseconds gives 120 quarter
    // notes a minute, 400,000 gives 150.
    const quint32 microseconds = reading.tempos.isEmpty()
        ? defaultMicrosecondsPerQuarter
        : reading.tempos.first().microsecondsPerQuarter;
    reading.tune.quarterNotesPerMinute = 60'000'000.0 / microseconds;
    // Tracks add signatures one after another, so they are sorted by tick.
    std::stable_sort(reading.tune.timeSignatures.begin(), reading.tune.timeSignatures.end(),
        [](const TimeSignature &a, const TimeSignature &b) { return a.tick < b.tick; });
    return reading.tune;
}

} // namespace

ImportReading readMidi(QByteArrayView bytes, Progress &progress)
{
    try {
        return { readTune(bytes, progress), {} };
    } catch (const BadFile &bad) {
        // A fault gives an empty tune and its message; a cancelled reading gives no tune, no
        // message and true.
        return { {}, bad.message };
    } catch (const Cancelled &) {
        return { {}, {}, true };
    }
}

ImportReading readMidi(QByteArrayView bytes)
{
    NoProgress progress;
    return readMidi(bytes, progress);
}

} // namespace imports
