/*
 * Writes a score's text as a MusicXML partwise document through QXmlStreamWriter. The header, the
 * work title and a one-part list come first; then each score line is parsed, and its notes and
 * rests are handed to a MeasureWriter in the order forEachStep gives. MeasureWriter counts the
 * eighths in the open measure, opens a measure when that count is zero and closes it when the
 * count reaches the bar length, splitting longer values into written note values and tying the
 * pieces of a note. A mode change is held as pending words until the next note or rest. finish
 * must run after the last step so that the open measure is filled and closed.
 */
#include "export/musicxml.h"

#include "controls/progress.h"
#include "notation/harmonicakey.h"
#include "notation/keymode.h"
#include "notation/midiprogram.h"
#include "notation/scorereader.h"
#include "notation/steps.h"
#include "notation/words.h"

#include <QBuffer>
#include <QXmlStreamWriter>
#include <algorithm>
#include <array>

namespace exports {

namespace {

// What the measures are written in: the meter when its bar is whole eighths, else 4/4.
Meter writtenMeter(const Meter &meter)
{
    // Beat type 16 is taken only with an even count so that the bar is whole eighths: 6/16 gives
    // 6*8/16 = 3 eighths, while 5/16 would give 40/16, cut to 2, and so falls back. A count of
    // zero or less is refused, since with a bar of no eighths m_filled could never equal the bar
    // length and no measure would close.
    const bool eighthsFit = meter.beats > 0 && meter.beats <= 64
        && (meter.beatType == 1 || meter.beatType == 2 || meter.beatType == 4 || meter.beatType == 8
            || (meter.beatType == 16 && meter.beats % 2 == 0));
    return eighthsFit ? meter : Meter {};
}

// The note values written, longest first, each with its length in eighths and its dots.
struct NoteValue {
    int eighths;
    const char16_t *type;
    bool dotted;
};

// Must stay sorted from longest to shortest, because valueWithin takes the first entry that fits.
// With these lengths every count from 1 to 8 is reached by few pieces: 5 eighths becomes 4 + 1,
// and 7 becomes 6 + 1.
constexpr std::array<NoteValue, 6> noteValues { {
    { 8, u"whole", false },
    { 6, u"half", true },
    { 4, u"half", false },
    { 3, u"quarter", true },
    { 2, u"quarter", false },
    { 1, u"eighth", false },
} };

// The longest note value that fits in `eighths`.
const NoteValue &valueWithin(int eighths)
{
    for (const NoteValue &value : noteValues) {
        if (value.eighths <= eighths)
            return value;
    }
    // Reached only when `eighths` is below 1; an eighth is returned so that the caller's loop
    // still moves on.
    return noteValues.back();
}

// A note's pitch as a letter, an alteration and an octave, spelt as its token names it.
struct Spelling {
    QString step;
    int alter;
    int octave;
};

Spelling spellingOf(const notation::NoteEvent &note)
{
    // The positions are pitch classes counted from C, and the '?' entries fall on the black keys.
    // A letter comes out only when pitch minus alter lands on a white key.
    static const QString letters = QStringLiteral("C?D?EF?G?A?B");
    const int natural = note.pitch - note.alter;
    // D sharp as pitch 63 with alter 1 gives natural 62, class 62 % 12 = 2, 'D', and octave 62 /
    // 12 - 1 = 4. Adding 12 before the second % keeps the index in 0..11 for a negative natural.
    return { letters.at(((natural % 12) + 12) % 12), note.alter, natural / 12 - 1 };
}

// Measure elements stay open across calls: startMeasureIfDue opens one and advance closes it. The
// caller must have opened the part element first and must close the document after finish.
class MeasureWriter {
public:
    // m_meter is declared before m_eighthsPerMeasure, so it is already the written meter when the
    // bar length is computed from it: 3/4 gives 3*8/4 = 6 eighths, and 6/8 also gives 6.
    MeasureWriter(
        QXmlStreamWriter &xml, int quarterNotesPerMinute, int semitones, const Meter &meter)
        : m_xml(xml), m_tempo(quarterNotesPerMinute), m_semitones(semitones),
          m_meter(writtenMeter(meter)), m_eighthsPerMeasure(m_meter.beats * 8 / m_meter.beatType)
    {
    }

    // A second call before any note or rest replaces the first, so only the latest words are
    // shown.
    void setDirection(const QString &words) { m_direction = words; }

    void addNote(const notation::NoteEvent &note)
    {
        const Spelling spelling = spellingOf(note);
        // In 4/4 (8 eighths) with 6 already filled, a note of 5 eighths gives a quarter (min(5, 2)
        // = 2) with a tie start, which closes the bar. It then gives a dotted quarter (3) with a
        // tie stop in the next bar.
        int left = note.eighths;
        bool first = true;
        while (left > 0) {
            startMeasureIfDue();
            // This comes after startMeasureIfDue so that the direction lands inside a measure, and
            // only before the first piece so that it never splits a tied note.
            if (first)
                writeDirectionIfDue();
            // Capping the piece at the room left in the bar keeps any piece from crossing the bar
            // line. It also lets advance hit the bar length exactly.
            const NoteValue &value = valueWithin(std::min(left, m_eighthsPerMeasure - m_filled));
            left -= value.eighths;
            m_xml.writeStartElement(QStringLiteral("note"));
            m_xml.writeStartElement(QStringLiteral("pitch"));
            m_xml.writeTextElement(QStringLiteral("step"), spelling.step);
            if (spelling.alter != 0)
                m_xml.writeTextElement(QStringLiteral("alter"), QString::number(spelling.alter));
            m_xml.writeTextElement(QStringLiteral("octave"), QString::number(spelling.octave));
            m_xml.writeEndElement();
            // A middle piece is both tied from before and tied to the next, so it gets both a stop
            // and a start.
            writeValue(value, !first, left > 0);
            // MusicXML's tie element is for playback and tied is for the drawn arc, so each piece
            // that is part of a tie gets both.
            if (!first || left > 0) {
                m_xml.writeStartElement(QStringLiteral("notations"));
                writeTie(QStringLiteral("tied"), !first, left > 0);
                m_xml.writeEndElement();
            }
            // Only the first piece carries the lyrics; the tied continuations show no text.
            if (first) {
                writeLyric(1, note.holeAndLabel);
                writeLyric(2, note.westernTab());
            }
            m_xml.writeEndElement();
            first = false;
            advance(value.eighths);
        }
    }

    // A rest of `eighths`, cut at the bar lines as a note is; rests are never tied.
    void addRest(int eighths)
    {
        bool first = true;
        while (eighths > 0) {
            startMeasureIfDue();
            if (first)
                writeDirectionIfDue();
            first = false;
            // As for notes, the piece is capped at the room left in the bar. In 4/4 with 3 filled,
            // a rest of 7 becomes a half and an eighth, then a quarter in the next bar.
            const NoteValue &value = valueWithin(std::min(eighths, m_eighthsPerMeasure - m_filled));
            eighths -= value.eighths;
            m_xml.writeStartElement(QStringLiteral("note"));
            m_xml.writeEmptyElement(QStringLiteral("rest"));
            writeValue(value, false, false);
            m_xml.writeEndElement();
            advance(value.eighths);
        }
    }

    // Fills the last measure with rests; a score without notes gets one measure of rest.
    void finish()
    {
        // A count of zero means no note or rest ever opened a measure. The whole-measure rest
        // carries a duration equal to the bar but no type, and advance then closes the measure.
        if (m_measure == 0) {
            startMeasureIfDue();
            m_xml.writeStartElement(QStringLiteral("note"));
            m_xml.writeStartElement(QStringLiteral("rest"));
            m_xml.writeAttribute(QStringLiteral("measure"), QStringLiteral("yes"));
            m_xml.writeEndElement();
            m_xml.writeTextElement(
                QStringLiteral("duration"), QString::number(m_eighthsPerMeasure));
            m_xml.writeTextElement(QStringLiteral("voice"), QStringLiteral("1"));
            m_xml.writeEndElement();
            advance(m_eighthsPerMeasure);
        }
        // A nonzero count means a measure is still open. Topping it up brings the count to the bar
        // length, so advance closes it: in 4/4 with 3 filled, a rest of 5 gives a half and an
        // eighth.
        if (m_filled > 0)
            addRest(m_eighthsPerMeasure - m_filled);
    }

private:
    // A measure is opened only when the last one was closed; numbering starts at 1.
    void startMeasureIfDue()
    {
        if (m_filled != 0)
            return;
        ++m_measure;
        m_xml.writeStartElement(QStringLiteral("measure"));
        m_xml.writeAttribute(QStringLiteral("number"), QString::number(m_measure));
        // Attributes and tempo are written only in the first measure; MusicXML carries them on
        // through the later ones.
        if (m_measure == 1)
            writeAttributesAndTempo();
    }

    // The measure element is closed exactly when the count equals the bar. The callers never pass
    // a piece larger than the room left, so the count cannot jump past the bar.
    void advance(int eighths)
    {
        m_filled += eighths;
        if (m_filled == m_eighthsPerMeasure) {
            m_xml.writeEndElement();
            m_filled = 0;
        }
    }

    void writeAttributesAndTempo()
    {
        m_xml.writeStartElement(QStringLiteral("attributes"));
        // Two divisions per quarter make every duration a count of eighths, which is what
        // writeValue writes.
        m_xml.writeTextElement(QStringLiteral("divisions"), QStringLiteral("2"));
        m_xml.writeStartElement(QStringLiteral("key"));
        m_xml.writeTextElement(QStringLiteral("fifths"), QStringLiteral("0"));
        m_xml.writeEndElement();
        m_xml.writeStartElement(QStringLiteral("time"));
        m_xml.writeTextElement(QStringLiteral("beats"), QString::number(m_meter.beats));
        m_xml.writeTextElement(QStringLiteral("beat-type"), QString::number(m_meter.beatType));
        m_xml.writeEndElement();
        m_xml.writeStartElement(QStringLiteral("clef"));
        m_xml.writeTextElement(QStringLiteral("sign"), QStringLiteral("G"));
        m_xml.writeTextElement(QStringLiteral("line"), QStringLiteral("2"));
        m_xml.writeEndElement();
        // The transpose element is written only for a harmonica not in C. Chromatic is `semitones`
        // as given, and diatonic is the letter steps that harmonicaKeyLetterSteps gives for it.
        if (m_semitones != 0) {
            m_xml.writeStartElement(QStringLiteral("transpose"));
            m_xml.writeTextElement(QStringLiteral("diatonic"),
                QString::number(notation::harmonicaKeyLetterSteps(m_semitones)));
            m_xml.writeTextElement(QStringLiteral("chromatic"), QString::number(m_semitones));
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();

        // The metronome mark is what is shown, while the sound element's tempo, in quarter notes
        // per minute, is what playback follows.
        m_xml.writeStartElement(QStringLiteral("direction"));
        m_xml.writeAttribute(QStringLiteral("placement"), QStringLiteral("above"));
        m_xml.writeStartElement(QStringLiteral("direction-type"));
        m_xml.writeStartElement(QStringLiteral("metronome"));
        m_xml.writeTextElement(QStringLiteral("beat-unit"), QStringLiteral("quarter"));
        m_xml.writeTextElement(QStringLiteral("per-minute"), QString::number(m_tempo));
        m_xml.writeEndElement();
        m_xml.writeEndElement();
        m_xml.writeEmptyElement(QStringLiteral("sound"));
        m_xml.writeAttribute(QStringLiteral("tempo"), QString::number(m_tempo));
        m_xml.writeEndElement();
    }

    void writeDirectionIfDue()
    {
        if (m_direction.isEmpty())
            return;
        writeWords(m_direction);
        // The words are cleared once written, so they appear above one note only.
        m_direction.clear();
    }

    void writeWords(const QString &words)
    {
        m_xml.writeStartElement(QStringLiteral("direction"));
        m_xml.writeAttribute(QStringLiteral("placement"), QStringLiteral("above"));
        m_xml.writeStartElement(QStringLiteral("direction-type"));
        m_xml.writeTextElement(QStringLiteral("words"), words);
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

    // Duration, ties, voice, type and dot, in the order MusicXML gives them.
    void writeValue(const NoteValue &value, bool tiedFromBefore, bool tiedToNext)
    {
        m_xml.writeTextElement(QStringLiteral("duration"), QString::number(value.eighths));
        writeTie(QStringLiteral("tie"), tiedFromBefore, tiedToNext);
        m_xml.writeTextElement(QStringLiteral("voice"), QStringLiteral("1"));
        m_xml.writeTextElement(QStringLiteral("type"), QString::fromUtf16(value.type));
        if (value.dotted)
            m_xml.writeEmptyElement(QStringLiteral("dot"));
    }

    // Stop comes before start, so that a middle piece first ends the tie from before and then
    // begins the next one.
    void writeTie(const QString &element, bool stop, bool start)
    {
        if (stop) {
            m_xml.writeEmptyElement(element);
            m_xml.writeAttribute(QStringLiteral("type"), QStringLiteral("stop"));
        }
        if (start) {
            m_xml.writeEmptyElement(element);
            m_xml.writeAttribute(QStringLiteral("type"), QStringLiteral("start"));
        }
    }

    void writeLyric(int number, const QString &text)
    {
        m_xml.writeStartElement(QStringLiteral("lyric"));
        m_xml.writeAttribute(QStringLiteral("number"), QString::number(number));
        m_xml.writeTextElement(QStringLiteral("syllabic"), QStringLiteral("single"));
        m_xml.writeTextElement(QStringLiteral("text"), text);
        m_xml.writeEndElement();
    }

    // The writer is held by reference; the caller's writer must outlive this object.
    QXmlStreamWriter &m_xml;
    const int m_tempo;
    const int m_semitones;
    // This is the meter as written, after writtenMeter, and not the one the caller gave.
    Meter m_meter;
    int m_eighthsPerMeasure;
    // The number of measures opened so far; it stays 0 until the first note or rest, which is how
    // finish tells an empty score.
    int m_measure = 0;
    int m_filled = 0; // eighths in the measure being written
    QString m_direction; // words to show above the next note
};

// The id P1 ties this score-part to the part element opened in writeScoreAsMusicXml. P1-I1 links
// the score-instrument to its MIDI settings.
void writePartList(QXmlStreamWriter &xml)
{
    xml.writeStartElement(QStringLiteral("part-list"));
    xml.writeStartElement(QStringLiteral("score-part"));
    xml.writeAttribute(QStringLiteral("id"), QStringLiteral("P1"));
    xml.writeTextElement(QStringLiteral("part-name"), QStringLiteral("Harmonica"));
    xml.writeStartElement(QStringLiteral("score-instrument"));
    xml.writeAttribute(QStringLiteral("id"), QStringLiteral("P1-I1"));
    xml.writeTextElement(QStringLiteral("instrument-name"), QStringLiteral("Harmonica"));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("midi-instrument"));
    xml.writeAttribute(QStringLiteral("id"), QStringLiteral("P1-I1"));
    xml.writeTextElement(QStringLiteral("midi-channel"), QStringLiteral("1"));
    xml.writeTextElement(
        QStringLiteral("midi-program"), QString::number(notation::harmonicaProgramNumber));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
}

} // namespace

// The writer writes into a QBuffer over `bytes`, so the returned array holds whatever the writer
// produced.
QByteArray scoreAsMusicXml(QStringView scoreText, const QString &title, int quarterNotesPerMinute,
    int semitones, const Meter &meter)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    NoProgress progress;
    writeScoreAsMusicXml(
        buffer, scoreText, title, quarterNotesPerMinute, semitones, progress, meter);
    return bytes;
}

bool writeScoreAsMusicXml(QIODevice &device, QStringView scoreText, const QString &title,
    int quarterNotesPerMinute, int semitones, Progress &progress, const Meter &meter)
{
    QXmlStreamWriter xml(&device);
    // Auto formatting indents the nested elements on their own lines.
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 "
                                "Partwise//EN\" \"http://www.musicxml.org/dtds/partwise.dtd\">"));
    xml.writeStartElement(QStringLiteral("score-partwise"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("4.0"));
    xml.writeStartElement(QStringLiteral("work"));
    xml.writeTextElement(QStringLiteral("work-title"), title);
    xml.writeEndElement();
    writePartList(xml);
    xml.writeStartElement(QStringLiteral("part"));
    xml.writeAttribute(QStringLiteral("id"), QStringLiteral("P1"));

    MeasureWriter measures(xml, quarterNotesPerMinute, semitones, meter);
    notation::KeyMode mode = notation::KeyMode::Major;
    notation::ScoreReading reading;
    // forEachLine stops at the first callback that returns false and then reports false.
    const bool read = notation::forEachLine(scoreText, [&](QStringView line, int lineNumber) {
        // Progress is counted in characters, as the offset of this line's start in the whole text.
        // Reading stops when progress is cancelled or the device has failed.
        if (!progress.advance(line.data() - scoreText.data()) || xml.hasError())
            return false;
        // The reading is reused for every line, so it is emptied first; parseLine then leaves only
        // this line's events in it. `mode` lives outside the callback and is passed to every line.
        reading.notes.clear();
        reading.rests.clear();
        reading.problems.clear();
        reading.modeChanges.clear();
        notation::parseLine(line, lineNumber, mode, reading);
        // When a line changes mode more than once, only the last change becomes the direction.
        if (!reading.modeChanges.isEmpty())
            measures.setDirection(reading.modeChanges.last().mode == notation::KeyMode::Major
                    ? QStringLiteral("Major")
                    : QStringLiteral("Minor"));
        // forEachStep calls back with an index into either the notes or the rests, one step at a
        // time.
        notation::forEachStep(
            reading.notes, reading.rests, [&](qsizetype i) { measures.addNote(reading.notes[i]); },
            [&](qsizetype i) { measures.addRest(reading.rests[i].eighths); });
        return true;
    });
    // On cancellation or a writer error, finish is skipped and the document is left unclosed.
    if (!read)
        return false;
    measures.finish();
    // writeEndDocument also closes the part and score elements still open.
    xml.writeEndDocument();
    // hasError covers a device that failed while the last elements were written.
    return !xml.hasError();
}

} // namespace exports
