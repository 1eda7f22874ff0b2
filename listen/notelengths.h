// The rhythm of heard notes: how many eighths each note and each silence after it last, at the
// menu's tempo, from the frames at which the notes started and ended.
//
// Without the metronome the first note sets the grid: a note lasts the time to the next note's
// start, rounded to whole eighths (at least one), and the eighth follows the player: when two
// notes running are both longer (or both shorter) than their eighths by a few percent, the
// eighth becomes what they measured, so a player slower or faster than the menu's tempo, or
// drifting from it, gets the lengths they mean; a note within a few percent of its eighths moves
// the eighth half the way to it; one note played long or short moves nothing. With the metronome
// the notes are placed on its grid, which starts at the beat after the count-in: a note lasts from
// its grid place to the next note's, and a silence from the grid's start to the first note is a
// rest. In both, a silence of about an eighth or more between a note's end and the next note's
// start is a rest, taken out of the note's length (the note keeps at least one eighth).
#pragma once

#include "sound/samplerate.h"

#include <QtGlobal>
#include <optional>

namespace listen {

// Frames of the input per second, mono.
constexpr qint64 inputFrameRate = sound::sampleRate;

// Frames in an eighth note at a tempo in quarter notes a minute.
constexpr double eighthFrames(int tempo)
{
    return inputFrameRate * 30.0 / tempo;
}

struct NoteTime {
    qint64 startFrame = 0;
    qint64 endFrame = 0;
};

struct NoteLength {
    int eighths = 1; // the note's own length, at least one
    int restEighths = 0; // the rest written after it

    friend bool operator==(const NoteLength &, const NoteLength &) = default;
};

class NoteLengths {
public:
    // gridStart: the frame of the metronome's first beat after the count-in; nothing without the
    // metronome.
    NoteLengths(int tempo, std::optional<qint64> gridStart);

    // The rest before the first note, in eighths: only on the metronome's grid.
    int restBefore(const NoteTime &first) const;
    // The length of `note` and of the rest after it when `next` starts after it.
    NoteLength between(const NoteTime &note, const NoteTime &next);
    // The length of the last note, from its own start to its end.
    int last(const NoteTime &note);
    // The tempo the grid followed, in quarter notes a minute: without the metronome, once two
    // notes have been measured; nothing otherwise.
    std::optional<int> followedTempo() const;

private:
    // The grid place of a frame, in eighths from the grid's start.
    qint64 gridPlace(qint64 frame) const;
    // Where `note` stands on the grid: never before the end of the note before it.
    qint64 placeOf(const NoteTime &note) const;
    int restEighths(qint64 silenceFrames) const;
    // Follows the player's eighth from a note that started `frames` before the next and was
    // taken as `eighths`.
    void follow(qint64 frames, qint64 eighths);

    double m_eighth;
    std::optional<qint64> m_gridStart;
    // The grid place the next note cannot stand before, on the metronome's grid.
    qint64 m_nextFreePlace = 0;
    // How much longer than its eighths the latest note measured, 1 for exactly; 0 before any.
    double m_lastRatio = 0;
    int m_measured = 0; // notes measured against the grid
};

} // namespace listen
