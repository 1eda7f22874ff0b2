/*
 * Ranks key candidates by costing each distinct pitch once and multiplying by how often it is
 * played. A chosen candidate is then placed note by note, carrying the hole before from one note
 * to the next. Both paths look a pitch up at its own octave and then an octave away, and both sort
 * each note with the same count helper.
 */
#include "import/keyplacement.h"

#include "notation/cellforpitch.h"
#include "notation/marks.h"
#include "notation/transposition.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <tuple>

namespace imports {

namespace {

using notation::Cell;
using notation::KeyMode;

constexpr int octave = 12;
constexpr int lastLowHole = 3; // holes 1 to 3: their bends count twice

// The cell for a pitch that no cell gives, an octave up or down; nothing when neither has one.
std::optional<Cell> octaveMoved(int pitch, KeyMode mode, std::optional<int> holeBefore)
{
    const std::optional<Cell> up = notation::cellForPitch(pitch + octave, mode, holeBefore);
    const std::optional<Cell> down = notation::cellForPitch(pitch - octave, mode, holeBefore);
    // The octave down wins only when it is strictly nearer the hole before. With no hole before,
    // or a tie, the octave up is taken; when only one octave has a cell, that one is taken.
    if (up && down && holeBefore
        && std::abs(down->hole - *holeBefore) < std::abs(up->hole - *holeBefore))
        return down;
    return up ? up : down;
}

void count(PlacementCounts &counts, const Cell &cell)
{
    switch (cell.technique) {
    case notation::Technique::None:
        ++counts.plain;
        break;
    case notation::Technique::Bend:
        ++counts.bent;
        // lowBends is counted inside bent as well, so placementCost subtracts it before pricing
        // the ordinary bends.
        if (cell.hole <= lastLowHole)
            ++counts.lowBends;
        break;
    case notation::Technique::Over:
        ++counts.over;
        break;
    }
}

// Places the steps one after the other, counting into the candidate, and calls placed(step,
// cell) for each with the cell it is played on, or null for a rest and an unplayable note.
template<typename Placed>
KeyCandidate place(const QList<MelodyStep> &steps, int shift, KeyMode mode, Placed placed)
{
    KeyCandidate candidate { shift, mode, {}, std::nullopt };
    PlacementCounts &counts = candidate.counts;
    // Rests and unplayable notes leave holeBefore as it was, so the next note is placed from the
    // last hole played.
    std::optional<int> holeBefore;
    for (const MelodyStep &step : steps) {
        if (step.pitch == restPitch) {
            placed(step, nullptr);
            continue;
        }
        const int pitch = step.pitch + shift;
        std::optional<Cell> cell = notation::cellForPitch(pitch, mode, holeBefore);
        if (!cell) {
            cell = octaveMoved(pitch, mode, holeBefore);
            if (cell)
                ++counts.octaveMoves;
        }
        if (cell) {
            count(counts, *cell);
            holeBefore = cell->hole;
        } else {
            ++counts.unplayable;
            // Only the first unplayable step in step order sets the bar.
            if (!candidate.firstUnplayableBar)
                candidate.firstUnplayableBar = step.bar;
        }
        // The pointer is to this loop's local cell and is valid only during the call.
        placed(step, cell ? &*cell : nullptr);
    }
    return candidate;
}

constexpr int pitchCount = 128; // MIDI's

// How often each pitch is played in the melody, and the bar it is first played in.
struct PitchTally {
    qsizetype count = 0;
    int firstBar = 0;
};

// The cost of playing one pitch, counted once: where the note goes from no hole before is where
// it goes from any (see the header).
PlacementCounts countsOfOne(int pitch, KeyMode mode)
{
    PlacementCounts counts;
    std::optional<Cell> cell = notation::cellForPitch(pitch, mode, std::nullopt);
    if (!cell) {
        cell = octaveMoved(pitch, mode, std::nullopt);
        if (cell)
            ++counts.octaveMoves;
    }
    if (cell)
        count(counts, *cell);
    else
        ++counts.unplayable;
    return counts;
}

int saturated(qint64 count)
{
    return int(std::min<qint64>(count, std::numeric_limits<int>::max()));
}

KeyCandidate counted(const std::array<PitchTally, pitchCount> &tally, int shift, KeyMode mode)
{
    KeyCandidate candidate { shift, mode, {}, std::nullopt };
    qint64 plain = 0, bent = 0, over = 0, unplayable = 0, octaveMoves = 0, lowBends = 0;
    for (int pitch = 0; pitch < pitchCount; ++pitch) {
        const PitchTally &played = tally[std::size_t(pitch)];
        if (played.count == 0)
            continue;
        const PlacementCounts one = countsOfOne(pitch + shift, mode);
        // Each pitch's one-note counts are multiplied by how often it is played and summed in
        // qint64, then clamped to int. E.g. a pitch played 10 times that needs a bend adds 10 to
        // bent.
        plain += one.plain * played.count;
        bent += one.bent * played.count;
        over += one.over * played.count;
        unplayable += one.unplayable * played.count;
        octaveMoves += one.octaveMoves * played.count;
        lowBends += one.lowBends * played.count;
        // Pitches are visited in pitch order, not play order, so the smallest first bar among the
        // unplayable pitches is kept.
        if (one.unplayable > 0
            && (!candidate.firstUnplayableBar || played.firstBar < *candidate.firstUnplayableBar))
            candidate.firstUnplayableBar = played.firstBar;
    }
    candidate.counts = { saturated(plain), saturated(bent), saturated(over), saturated(unplayable),
        saturated(octaveMoves), saturated(lowBends) };
    return candidate;
}

// The lowest and highest pitch any cell of the key mode gives.
std::pair<int, int> compass(KeyMode mode)
{
    // Both start beyond their ends, so any pitch that has a cell sets them.
    int lowest = pitchCount;
    int highest = -1;
    for (int pitch = 0; pitch < pitchCount; ++pitch) {
        if (notation::cellForPitch(pitch, mode, std::nullopt)) {
            lowest = std::min(lowest, pitch);
            highest = std::max(highest, pitch);
        }
    }
    return { lowest, highest };
}

auto rank(const KeyCandidate &candidate)
{
    // Candidates sort by cost, then by the smaller shift, then a shift up before a shift down
    // (false sorts first), then by key mode. Each shift and mode pair is listed once, so no two
    // ranks are equal and the unstable std::sort still gives one order.
    return std::tuple(placementCost(candidate.counts), std::abs(candidate.shift),
        candidate.shift < 0, candidate.mode);
}

} // namespace

qint64 placementCost(const PlacementCounts &counts)
{
    // E.g. 3 bends, one of them on hole 2, and 1 octave move cost (3−1)×2 + 1×4 + 1×2 = 10. The
    // products are taken in qint64 so large counts do not overflow int.
    return qint64(counts.bent - counts.lowBends) * bendCost + qint64(counts.lowBends) * lowBendCost
        + qint64(counts.over) * overCost + qint64(counts.octaveMoves) * octaveMoveCost
        + qint64(counts.unplayable) * unplayableCost;
}

QList<KeyCandidate> rankKeys(const QList<MelodyStep> &steps)
{
    std::array<PitchTally, pitchCount> tally {};
    int lowest = pitchCount;
    int highest = -1;
    for (const MelodyStep &step : steps) {
        // Pitches outside MIDI's 0 to 127 are skipped, so the tally's index stays in range and
        // such steps are not costed.
        if (step.pitch < 0 || step.pitch >= pitchCount)
            continue;
        PitchTally &played = tally[std::size_t(step.pitch)];
        // firstBar is set only by the first step that plays the pitch.
        if (played.count++ == 0)
            played.firstBar = step.bar;
        lowest = std::min(lowest, step.pitch);
        highest = std::max(highest, step.pitch);
    }
    // Computed on the first call and kept; only the major chart's compass is used.
    static const std::pair<int, int> reach = compass(KeyMode::Major);
    int fromShift = -notation::maxShift;
    int toShift = notation::maxShift;
    // Widens the dialog's shifts to every shift that brings some note into the compass.
    // reach.first − highest puts the highest note on the lowest pitch a cell gives, and
    // reach.second − lowest puts the lowest note on the highest. With no notes, only the dialog's
    // shifts are tried.
    if (highest >= 0) {
        fromShift = std::min(fromShift, reach.first - highest);
        toShift = std::max(toShift, reach.second - lowest);
    }
    QList<KeyCandidate> candidates;
    for (int shift = fromShift; shift <= toShift; ++shift) {
        const KeyCandidate major = counted(tally, shift, KeyMode::Major);
        candidates.append(major);
        const KeyCandidate minor = counted(tally, shift, KeyMode::Minor);
        if (placementCost(minor.counts) < placementCost(major.counts))
            candidates.append(minor);
    }
    std::sort(candidates.begin(), candidates.end(),
        [](const KeyCandidate &a, const KeyCandidate &b) { return rank(a) < rank(b); });
    return candidates;
}

Placement placeMelody(const QList<MelodyStep> &steps, int shift, KeyMode mode)
{
    Placement placement;
    if (mode == KeyMode::Minor)
        placement.modeLine = notation::modeLine(KeyMode::Minor);
    // A note adds two entries, its token and its dashes, so this reserve is only a lower bound.
    placement.steps.reserve(steps.size());
    placement.candidate
        = place(steps, shift, mode, [&placement](const MelodyStep &step, const Cell *cell) {
              const QString dashes(step.eighths, QChar(notation::lengthDash));
              if (cell) {
                  placement.steps.append({ notation::EntryStep::Kind::Token, cell->token });
                  placement.steps.append({ notation::EntryStep::Kind::DurationMark, dashes });
              } else {
                  placement.steps.append({ notation::EntryStep::Kind::Rest, dashes });
              }
          });
    return placement;
}

QString unplayableMessage(const KeyCandidate &candidate)
{
    if (candidate.counts.unplayable == 0)
        return QString();
    // Both place() and counted() set the bar whenever they count an unplayable note.
    return QStringLiteral("出せない音が %1 個あります: 最初は %2 小節目")
        .arg(candidate.counts.unplayable)
        .arg(candidate.firstUnplayableBar.value_or(1));
}

} // namespace imports
