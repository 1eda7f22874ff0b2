/*
 * Turns each heard note into entry steps. The pending note's dashes and rest go before the new
 * note's token, so a length is written only once the next note's start is known.
 */
#include "listen/heardwriter.h"

#include "notation/cellforpitch.h"
#include "notation/marks.h"

namespace listen {

namespace {

// One length dash per eighth: three eighths give three dashes.
QString dashes(int eighths)
{
    return QString(eighths, QChar(notation::lengthDash));
}

void addLength(QList<notation::EntryStep> &steps, int eighths, int restEighths = 0)
{
    steps.append({ notation::EntryStep::Kind::DurationMark, dashes(eighths) });
    if (restEighths > 0)
        steps.append({ notation::EntryStep::Kind::Rest, dashes(restEighths) });
}

} // namespace

HeardWriter::HeardWriter(int tempo, int semitones, std::optional<qint64> gridStart)
    : m_lengths(tempo, gridStart), m_semitones(semitones)
{
}

QList<notation::EntryStep> HeardWriter::heard(
    const hearing::HeardNote &note, notation::KeyMode keyMode)
{
    const std::optional<notation::Cell> cell
        = notation::cellForPitch(note.key - m_semitones, keyMode, m_holeBefore);
    if (!cell) {
        // m_pending stays on the note before, so the unplayable note's time folds into that note's
        // length and rest.
        ++m_unplayable;
        return {};
    }
    QList<notation::EntryStep> steps;
    const NoteTime time { note.startFrame, note.endFrame };
    if (m_pending) {
        const NoteLength length = m_lengths.between(*m_pending, time);
        addLength(steps, length.eighths, length.restEighths);
    } else if (const int rest = m_lengths.restBefore(time); rest > 0) {
        steps.append({ notation::EntryStep::Kind::Rest, dashes(rest) });
    }
    steps.append({ notation::EntryStep::Kind::Token, cell->token });
    m_pending = time;
    m_holeBefore = cell->hole;
    return steps;
}

QList<notation::EntryStep> HeardWriter::finish()
{
    QList<notation::EntryStep> steps;
    if (m_pending)
        addLength(steps, m_lengths.last(*m_pending));
    // Cleared so that a second finish adds nothing.
    m_pending.reset();
    return steps;
}

} // namespace listen
