/*
 * Turns a score reading into timed, shifted notes for practice, and names cells as players write
 * them.
 */
#include "practice/writtennotes.h"

#include "notation/steps.h"

namespace practice {

double eighthMs(int tempo)
{
    // A quarter lasts 60000/tempo ms and an eighth half that: tempo 120 gives 250 ms.
    return 30000.0 / tempo;
}

QList<WrittenNote> writtenNotes(const notation::ScoreReading &reading, int tempo, int semitones)
{
    QList<WrittenNote> written;
    const double eighth = eighthMs(tempo);
    int eighths = 0;
    notation::forEachStep(
        reading.notes, reading.rests,
        [&](qsizetype i) {
            const notation::NoteEvent &note = reading.notes[i];
            // Onsets come from a running count of whole eighths over notes and rests in step
            // order, so no rounding builds up.
            written.append({ note.pitch + semitones, eighths * eighth, note.eighths * eighth,
                note.span, { note.hole, note.breath, note.technique, {} }, note.keyMode });
            eighths += note.eighths;
        },
        [&](qsizetype i) { eighths += reading.rests[i].eighths; });
    return written;
}

QString cellName(const notation::Cell &cell)
{
    QString hole;
    for (const QChar digit : QString::number(cell.hole))
        hole += QChar(u'０' + (digit.unicode() - u'0'));
    QString label
        = cell.breath == notation::Breath::Blow ? QStringLiteral("ふ") : QStringLiteral("す");
    if (cell.technique == notation::Technique::Bend)
        label += u'B';
    else if (cell.technique == notation::Technique::Over)
        label += u'O';
    return hole + u' ' + label;
}

} // namespace practice
