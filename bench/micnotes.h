// For the probes that play notes into "mic" and time what the window does with each: the notes of
// a score in the program's own harmonica, rendered offline (bench/soundrisings.h finds where each
// begins in a recording).
#pragma once

#include <QString>
#include <vector>

namespace bench {

// The score's notes and rests at `tempo`, mono at 44.1 kHz, with half a second after the last.
std::vector<float> renderedScore(const QString &score, int tempo);

} // namespace bench
