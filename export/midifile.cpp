#include "export/midifile.h"

#include "notation/midiprogram.h"
#include "notation/steps.h"

#include <algorithm>

namespace exports {

namespace {

constexpr int ticksPerEighth = ticksPerQuarter / 2;
constexpr int channel = 0;
constexpr int velocity = 100;

void appendBigEndian(QByteArray &bytes, quint32 value, int size)
{
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        bytes += char((value >> shift) & 0xFF);
}

// A delta time as MIDI writes it: seven bits a byte, the high bit set on all but the last.
void appendVariableLength(QByteArray &bytes, quint32 value)
{
    QByteArray reversed(1, char(value & 0x7F));
    while ((value >>= 7) != 0)
        reversed += char((value & 0x7F) | 0x80);
    std::reverse(reversed.begin(), reversed.end());
    bytes += reversed;
}

void appendMeta(QByteArray &track, int type, const QByteArray &data)
{
    appendVariableLength(track, 0);
    track += char(0xFF);
    track += char(type);
    appendVariableLength(track, quint32(data.size()));
    track += data;
}

QByteArray chunk(const char *type, const QByteArray &data)
{
    QByteArray bytes(type);
    appendBigEndian(bytes, quint32(data.size()), 4);
    return bytes + data;
}

// The end of a track, `delta` ticks after its last event.
QByteArray endOfTrack(quint32 delta = 0)
{
    QByteArray end;
    appendVariableLength(end, delta);
    return end + QByteArray::fromHex("ff2f00");
}

QByteArray tempoTrack(int quarterNotesPerMinute, const QString &title, const Meter &meter)
{
    QByteArray track;
    // Readers take the first track's name for the tune's title.
    if (!title.isEmpty())
        appendMeta(track, 0x03, title.toUtf8());
    QByteArray tempo;
    appendBigEndian(tempo, quint32(60'000'000 / quarterNotesPerMinute), 3);
    appendMeta(track, 0x51, tempo);
    // The time as a power of two; a click every quarter note; eight 32nd notes to a quarter.
    int powerOfTwo = 0;
    while (powerOfTwo < 6 && (1 << powerOfTwo) < meter.beatType)
        ++powerOfTwo;
    const bool valid = meter.beats > 0 && meter.beats < 256 && (1 << powerOfTwo) == meter.beatType;
    QByteArray time;
    time += char(valid ? meter.beats : 4);
    time += char(valid ? powerOfTwo : 2);
    time += QByteArray::fromHex("1808");
    appendMeta(track, 0x58, time);
    return track + endOfTrack();
}

QByteArray harmonicaTrack(
    const QList<notation::NoteEvent> &notes, const QList<notation::RestEvent> &rests, int semitones)
{
    QByteArray track;
    appendMeta(track, 0x03, QByteArrayLiteral("Harmonica"));
    appendVariableLength(track, 0);
    track += char(0xC0 | channel);
    track += char(notation::harmonicaProgram);
    // The ticks of the rests since the last note ended, which the next event waits.
    quint32 silence = 0;
    notation::forEachStep(
        notes, rests,
        [&](qsizetype i) {
            const notation::NoteEvent &note = notes[i];
            const char key = char(note.pitch + semitones);
            appendVariableLength(track, silence);
            silence = 0;
            track += char(0x90 | channel);
            track += key;
            track += char(velocity);
            appendVariableLength(track, quint32(note.eighths * ticksPerEighth));
            track += char(0x80 | channel);
            track += key;
            track += char(0);
        },
        [&](qsizetype i) { silence += quint32(rests[i].eighths * ticksPerEighth); });
    return track + endOfTrack(silence);
}

} // namespace

QByteArray midiFile(const QList<notation::NoteEvent> &notes, int quarterNotesPerMinute,
    int semitones, const QList<notation::RestEvent> &rests, const QString &title,
    const Meter &meter)
{
    QByteArray header;
    appendBigEndian(header, 1, 2); // format 1: tracks that play together
    appendBigEndian(header, 2, 2);
    appendBigEndian(header, ticksPerQuarter, 2);
    return chunk("MThd", header) + chunk("MTrk", tempoTrack(quarterNotesPerMinute, title, meter))
        + chunk("MTrk", harmonicaTrack(notes, rests, semitones));
}

QByteArray scoreAsMidi(QStringView scoreText, int quarterNotesPerMinute, int semitones,
    const QString &title, const Meter &meter)
{
    const notation::ScoreReading reading = notation::parseScore(scoreText);
    return midiFile(reading.notes, quarterNotesPerMinute, semitones, reading.rests, title, meter);
}

} // namespace exports
