#include "import/keyplacement.h"

#include "notation/cellforpitch.h"
#include "notation/marks.h"
#include "notation/transposition.h"

#include <algorithm>
#include <cstdlib>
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
            if (!candidate.firstUnplayableBar)
                candidate.firstUnplayableBar = step.bar;
        }
        placed(step, cell ? &*cell : nullptr);
    }
    return candidate;
}

KeyCandidate counted(const QList<MelodyStep> &steps, int shift, KeyMode mode)
{
    return place(steps, shift, mode, [](const MelodyStep &, const Cell *) {});
}

// What ranks a candidate, the shift aside: the smaller the better.
auto difficulty(const KeyCandidate &candidate)
{
    const PlacementCounts &counts = candidate.counts;
    return std::tuple(
        counts.unplayable, counts.octaveMoves, counts.over, counts.bent + counts.lowBends);
}

auto rank(const KeyCandidate &candidate)
{
    return std::tuple_cat(difficulty(candidate),
        std::tuple(std::abs(candidate.shift), candidate.shift < 0, candidate.mode));
}

} // namespace

QList<KeyCandidate> rankKeys(const QList<MelodyStep> &steps)
{
    QList<KeyCandidate> candidates;
    for (int shift = -notation::maxShift; shift <= notation::maxShift; ++shift) {
        const KeyCandidate major = counted(steps, shift, KeyMode::Major);
        candidates.append(major);
        const KeyCandidate minor = counted(steps, shift, KeyMode::Minor);
        if (difficulty(minor) < difficulty(major))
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
    return QStringLiteral("出せない音が %1 つあります: 最初は %2 小節目")
        .arg(candidate.counts.unplayable)
        .arg(candidate.firstUnplayableBar.value_or(1));
}

} // namespace imports
