#include "listen/notelengths.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace listen {

namespace {

// Whole eighths in a number of frames, to the nearest.
qint64 eighthsIn(double frames, double eighth)
{
    return std::llround(frames / eighth);
}

// A note measured this much off its eighths, either way, moves the player's eighth if the note
// before was off the same way; one off by more than the farthest is a note held or cut short
// rather than a change of tempo.
constexpr double followedRatio = 0.04;
constexpr double farthestRatio = 0.3;

int lengthOf(qint64 eighths)
{
    return int(std::clamp<qint64>(eighths, 1, std::numeric_limits<int>::max()));
}

} // namespace

NoteLengths::NoteLengths(int tempo, std::optional<qint64> gridStart)
    : m_eighth(eighthFrames(tempo)), m_gridStart(gridStart)
{
}

qint64 NoteLengths::gridPlace(qint64 frame) const
{
    return eighthsIn(double(frame - m_gridStart.value_or(0)), m_eighth);
}

qint64 NoteLengths::placeOf(const NoteTime &note) const
{
    return std::max(gridPlace(note.startFrame), m_nextFreePlace);
}

int NoteLengths::restEighths(qint64 silenceFrames) const
{
    // Rounded like the lengths, so a silence counts from about half an eighth: what the player
    // meant as an eighth's rest is often shortened by a note held a little long.
    return silenceFrames > 0 ? int(eighthsIn(double(silenceFrames), m_eighth)) : 0;
}

int NoteLengths::restBefore(const NoteTime &first) const
{
    if (!m_gridStart)
        return 0;
    return int(std::max<qint64>(0, gridPlace(first.startFrame)));
}

NoteLength NoteLengths::between(const NoteTime &note, const NoteTime &next)
{
    qint64 total = 0;
    if (m_gridStart) {
        const qint64 place = placeOf(note);
        const qint64 nextPlace = std::max(gridPlace(next.startFrame), place + 1);
        total = nextPlace - place;
        m_nextFreePlace = nextPlace;
    } else {
        const qint64 frames = next.startFrame - note.startFrame;
        total = std::max<qint64>(1, eighthsIn(double(frames), m_eighth));
        follow(frames, total);
    }
    const int rest = int(std::min<qint64>(total - 1, restEighths(next.startFrame - note.endFrame)));
    return { lengthOf(total - rest), rest };
}

int NoteLengths::last(const NoteTime &note)
{
    if (m_gridStart)
        return lengthOf(gridPlace(note.endFrame) - placeOf(note));
    return lengthOf(eighthsIn(double(note.endFrame - note.startFrame), m_eighth));
}

void NoteLengths::follow(qint64 frames, qint64 eighths)
{
    const double ratio = double(frames) / (double(eighths) * m_eighth);
    const bool near = std::abs(ratio - 1) <= farthestRatio;
    const bool off = std::abs(ratio - 1) >= followedRatio;
    const bool offBefore
        = std::abs(m_lastRatio - 1) >= followedRatio && std::abs(m_lastRatio - 1) <= farthestRatio;
    if (near && off && offBefore && (ratio > 1) == (m_lastRatio > 1)) {
        // Both notes measured the player's eighth: take the mean of the two.
        m_eighth *= std::sqrt(ratio * m_lastRatio);
        m_lastRatio = 1;
    } else if (!off) {
        // Within a few percent: a tempo drifting slowly, followed half the way at each note.
        m_eighth *= std::sqrt(ratio);
        m_lastRatio = 1;
    } else {
        m_lastRatio = near ? ratio : 0;
    }
    ++m_measured;
}

std::optional<int> NoteLengths::followedTempo() const
{
    if (m_gridStart || m_measured < 2)
        return std::nullopt;
    return int(std::lround(inputFrameRate * 30.0 / m_eighth));
}

} // namespace listen
