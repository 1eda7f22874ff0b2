#include "import/melodyline.h"

#include "import/bars.h"

#include <algorithm>
#include <limits>

namespace imports {

namespace {

// The notes one after another: of those starting together the highest, each cut off by the next.
QList<ImportedNote> singleNotes(QList<ImportedNote> notes, int *chordsReduced)
{
    std::stable_sort(notes.begin(), notes.end(), [](const ImportedNote &a, const ImportedNote &b) {
        return a.start != b.start ? a.start < b.start : a.pitch > b.pitch;
    });
    QList<ImportedNote> single;
    for (qsizetype i = 0; i < notes.size(); ++i) {
        if (!single.isEmpty() && single.last().start == notes.at(i).start) {
            if (i < 2 || notes.at(i - 2).start != notes.at(i).start)
                ++*chordsReduced; // counted once for each chord
            continue;
        }
        if (!single.isEmpty())
            single.last().end = std::min(single.last().end, notes.at(i).start);
        single.append(notes.at(i));
    }
    return single;
}

// The nearest eighth to a tick, an eighth being half a quarter; halfway rounds up.
qint64 nearestEighth(qint64 tick, int ticksPerQuarter)
{
    return (4 * tick + ticksPerQuarter) / (2 * qint64(ticksPerQuarter));
}

int eighthsAsInt(qint64 eighths)
{
    return int(std::min<qint64>(eighths, std::numeric_limits<int>::max()));
}

} // namespace

MelodyLine melodyLine(const ImportedTune &tune, const ImportedMelody &melody)
{
    MelodyLine line;
    const int ticksPerQuarter = std::max(1, tune.ticksPerQuarter);
    const BarNumbers bars(tune.timeSignatures, ticksPerQuarter);
    const QList<ImportedNote> notes = singleNotes(melody.notes, &line.chordsReduced);

    struct Placed {
        int pitch;
        qint64 start; // in eighths
        qint64 end; // in eighths, the note's own end placed as its start is
    };
    QList<Placed> placed;
    for (const ImportedNote &note : notes) {
        const qint64 start = nearestEighth(note.start, ticksPerQuarter);
        const qint64 end = nearestEighth(note.end, ticksPerQuarter);
        if (!placed.isEmpty() && placed.last().start == start) {
            placed.last().end = std::max(placed.last().end, end);
            ++line.notesMerged;
            continue;
        }
        placed.append({ note.pitch, start, end });
    }

    const auto stepAt = [&](int pitch, qint64 start, qint64 eighths) {
        const qint64 tick = start * ticksPerQuarter / 2;
        line.steps.append({ pitch, eighthsAsInt(eighths), bars.barAt(tick) });
    };
    qint64 now = 0;
    for (qsizetype i = 0; i < placed.size(); ++i) {
        const Placed &note = placed.at(i);
        if (note.start > now)
            stepAt(restPitch, now, note.start - now);
        qint64 end = std::max(note.end, note.start + 1);
        if (i + 1 < placed.size())
            end = std::min(end, placed.at(i + 1).start);
        stepAt(note.pitch, note.start, end - note.start);
        now = end;
    }
    return line;
}

int likeliestMelody(const QList<ImportedMelody> &melodies)
{
    int best = -1;
    for (qsizetype i = 0; i < melodies.size(); ++i) {
        const ImportedMelody &melody = melodies.at(i);
        if (melody.drums || melody.notes.isEmpty())
            continue;
        if (best < 0 || melody.notes.size() > melodies.at(best).notes.size())
            best = int(i);
    }
    return best;
}

} // namespace imports
