#include "import/melodyline.h"

#include "import/bars.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace imports {

namespace {

// The notes one after another: of those starting together the highest, each cut off by the next.
QList<ImportedNote> singleNotes(QList<ImportedNote> notes, int *chordsReduced)
{
    std::stable_sort(notes.begin(), notes.end(), [](const ImportedNote &a, const ImportedNote &b) {
        return a.start != b.start ? a.start < b.start : a.pitch > b.pitch;
    });
    QList<ImportedNote> single;
    single.reserve(notes.size());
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

// Quicker than any sixteenth a player plays, however short: under three quarters of one. Grace
// notes and the notes of a trill are thirty-seconds or quicker.
bool quickerThanSixteenth(qint64 ticks, int ticksPerQuarter)
{
    return 16 * ticks < 3 * qint64(ticksPerQuarter);
}

// A trill (or a shake, or a mordent written out long) becomes its lower note, held.
QList<ImportedNote> withoutTrills(const QList<ImportedNote> &notes, int ticksPerQuarter, int *found)
{
    constexpr qsizetype shortestTrill = 4;
    const auto continues = [&](qsizetype k) {
        const ImportedNote &before = notes.at(k - 1);
        const ImportedNote &note = notes.at(k);
        return quickerThanSixteenth(note.start - before.start, ticksPerQuarter)
            && note.pitch != before.pitch && std::abs(note.pitch - before.pitch) <= 2;
    };
    QList<ImportedNote> kept;
    kept.reserve(notes.size());
    qsizetype i = 0;
    while (i < notes.size()) {
        qsizetype last = i;
        while (last + 1 < notes.size() && continues(last + 1)
            && (last + 1 - i < 2 || notes.at(last + 1).pitch == notes.at(last - 1).pitch))
            ++last;
        if (last - i + 1 >= shortestTrill) {
            kept.append({ std::min(notes.at(i).pitch, notes.at(i + 1).pitch), notes.at(i).start,
                notes.at(last).end });
            ++*found;
            i = last + 1;
        } else {
            kept.append(notes.at(i));
            ++i;
        }
    }
    return kept;
}

// abc2midi writes a tune's pickup from tick 0, with the signature there: the bar lines are then
// where the notes put them. When most of the notes' time starts on one same part of an eighth
// other than its start (measured to an eighth of an eighth), the bars are moved there, to the
// one of the bar's eighths on which the most of it starts; the notes before are a bar of their
// own, a pickup. Nothing moves for a file whose notes keep to the grid, or a grid of an odd
// number of ticks a quarter.
QList<TimeSignature> barsFromNotes(
    const QList<TimeSignature> &signatures, const QList<ImportedNote> &notes, int ticksPerQuarter)
{
    constexpr int parts = 8;
    const TimeSignature first = signatures.isEmpty() ? TimeSignature {} : signatures.first();
    if (ticksPerQuarter % (2 * parts) != 0 || notes.isEmpty() || first.tick != 0)
        return signatures;
    // Only the notes up to the file's next signature: it says where its bars are from there.
    const qint64 until
        = signatures.size() > 1 ? signatures.at(1).tick : std::numeric_limits<qint64>::max();
    const qint64 eighth = ticksPerQuarter / 2;
    const qint64 part = eighth / parts;
    const auto partOf = [&](qint64 tick) { return ((tick % eighth + part / 2) / part) % parts; };
    const auto length
        = [](const ImportedNote &note) { return std::max<qint64>(1, note.end - note.start); };

    std::array<qint64, parts> weights {};
    qint64 total = 0;
    for (const ImportedNote &note : notes) {
        if (note.start >= until)
            break;
        weights[std::size_t(partOf(note.start))] += length(note);
        total += length(note);
    }
    const auto best = std::max_element(weights.cbegin(), weights.cend());
    if (best == weights.cbegin() || 2 * *best <= total || *best <= 2 * weights.front())
        return signatures;
    const qint64 offset = (best - weights.cbegin()) * part;

    const qint64 barTicks = std::max<qint64>(
        1, qint64(first.beats) * 4 * ticksPerQuarter / std::max(1, first.beatType));
    qint64 barLine = offset;
    qint64 bestWeight = -1;
    for (qint64 candidate = offset; candidate < offset + barTicks; candidate += eighth) {
        qint64 weight = 0;
        for (const ImportedNote &note : notes) {
            if (note.start >= until)
                break;
            const qint64 into = std::abs((note.start - candidate) % barTicks);
            if (std::min(into, barTicks - into) <= part / 2)
                weight += length(note);
        }
        if (weight > bestWeight) {
            bestWeight = weight;
            barLine = candidate;
        }
    }
    if (barLine >= until)
        return signatures;
    QList<TimeSignature> moved = signatures.isEmpty() ? QList<TimeSignature> { first } : signatures;
    moved.insert(1, TimeSignature { barLine, first.beats, first.beatType });
    return moved;
}

// For each note, the triplet of eighths it belongs to, counted from 0, or -1: three starts a
// third of a quarter apart, three eighths in the time of two.
QList<int> tripletsOf(const QList<ImportedNote> &notes, int ticksPerQuarter)
{
    QList<int> triplet(notes.size(), -1);
    int found = 0;
    const auto isThird = [&](qint64 ticks) {
        return 8 * std::abs(3 * ticks - ticksPerQuarter) <= ticksPerQuarter;
    };
    for (qsizetype i = 0; i + 2 < notes.size(); ++i) {
        if (isThird(notes.at(i + 1).start - notes.at(i).start)
            && isThird(notes.at(i + 2).start - notes.at(i + 1).start)) {
            triplet[i] = triplet[i + 1] = triplet[i + 2] = found++;
            i += 2;
        }
    }
    return triplet;
}

struct Kept {
    int pitch;
    qint64 start; // ticks
    qint64 end; // ticks, taking in the passing notes after it
    qint64 eighth; // the grid eighth it starts on
};

} // namespace

MelodyLine melodyLine(const ImportedTune &tune, const ImportedMelody &melody)
{
    MelodyLine line;
    const int ticksPerQuarter = std::max(1, tune.ticksPerQuarter);
    const QList<ImportedNote> notes = withoutTrills(
        singleNotes(melody.notes, &line.chordsReduced), ticksPerQuarter, &line.ornaments);
    if (notes.isEmpty())
        return line;
    const QList<TimeSignature> signatures
        = barsFromNotes(tune.timeSignatures, notes, ticksPerQuarter);
    const BarGrid grid(signatures, ticksPerQuarter);
    line.meter = meterOf(signatures, notes.last().end);
    const QList<int> triplet = tripletsOf(notes, ticksPerQuarter);

    // The time a note has before the next, what a player hears as its length.
    const auto slot = [&](qsizetype i) {
        return i + 1 < notes.size() ? notes.at(i + 1).start - notes.at(i).start
                                    : notes.at(i).end - notes.at(i).start;
    };
    // Of each run of notes nearest one eighth, the one to keep.
    QList<Kept> kept;
    kept.reserve(notes.size());
    int lastTripletCounted = -1;
    for (qsizetype first = 0; first < notes.size();) {
        const qint64 eighth = grid.eighthAt(notes.at(first).start);
        qsizetype last = first;
        bool anyLong = false;
        while (last < notes.size() && grid.eighthAt(notes.at(last).start) == eighth) {
            anyLong = anyLong || !quickerThanSixteenth(slot(last), ticksPerQuarter);
            ++last;
        }
        qsizetype chosen = -1;
        for (qsizetype i = first; i < last; ++i) {
            const ImportedNote &note = notes.at(i);
            if (anyLong && quickerThanSixteenth(slot(i), ticksPerQuarter))
                continue;
            if (chosen < 0
                || grid.halfTicksOffBeat(note.start)
                    < grid.halfTicksOffBeat(notes.at(chosen).start))
                chosen = i;
        }
        for (qsizetype i = first; i < last; ++i) {
            const ImportedNote &note = notes.at(i);
            if (i == chosen) {
                kept.append({ note.pitch, note.start, note.end, eighth });
                continue;
            }
            if (anyLong && quickerThanSixteenth(slot(i), ticksPerQuarter))
                ++line.ornaments;
            else if (triplet.at(i) < 0)
                ++line.notesMerged;
            else if (triplet.at(i) != std::exchange(lastTripletCounted, triplet.at(i)))
                ++line.triplets;
            // A passing note's time goes to the note sounding before it.
            if (!kept.isEmpty() && kept.last().start < note.start)
                kept.last().end = std::max(kept.last().end, note.end);
        }
        first = last;
    }

    line.firstBar = grid.barAt(kept.first().start);
    qint64 now = grid.barStartEighth(kept.first().start);
    // A note that takes in a passing note's time or its staccato's silence can outgrow the longest
    // length the notes were cut to; it is written no longer than that.
    const auto stepAt = [&](int pitch, qint64 start, qint64 eighths) {
        line.steps.append({ pitch, int(std::min<qint64>(eighths, longestEighths)),
            grid.barAt(grid.tickOf(start)) });
    };
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const Kept &note = kept.at(i);
        if (note.eighth > now)
            stepAt(restPitch, now, note.eighth - now);
        qint64 end = std::max(grid.eighthAt(note.end), note.eighth + 1);
        if (i + 1 < kept.size()) {
            const Kept &next = kept.at(i + 1);
            const qint64 gap = next.start - note.end;
            if (gap > 0 && gap < note.end - note.start
                && grid.halfTicksOffBeat(note.end) * 8 > ticksPerQuarter)
                end = next.eighth; // staccato: the note is written as long as it was meant
            end = std::min(end, next.eighth);
        }
        stepAt(note.pitch, note.eighth, end - note.eighth);
        now = end;
    }
    return line;
}

} // namespace imports
