// For the probes that play notes into "mic" and time what the window does with each: the notes of
// a score in the program's own harmonica, rendered offline, and where each begins in a recording.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace bench {

// The score's notes and rests at `tempo`, mono at 44.1 kHz, with half a second after the last.
std::vector<float> renderedScore(const QString &score, int tempo);

// The first frame of each note in a recording of notes each after a silence: the first sample
// above a small threshold after at least a fifth of a second below it.
std::vector<std::int64_t> noteStarts(const std::vector<float> &samples);

} // namespace bench
