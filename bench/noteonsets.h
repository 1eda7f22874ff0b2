// Where each note of a timeline starts in a recording of its live playback.
//
// The notes of a score follow each other without a gap, so a note's start is no rise out of
// silence, and the note before it is still dying away there. But FluidSynth renders the same
// notes into the same samples: around a note's start the recording must hold the note before it,
// released where the new one starts, and the new one. So each start is found by rendering those
// two notes for every place the start can be, and keeping the place where the recording matches
// the render best.
//
// The live synth starts notes only at the start of one of its 64-frame blocks, and the recording
// is the synth's output frame for frame, so one start follows another by whole blocks, within
// 15 ms of the time between them in the timeline, unless the sink played a gap in between
// (an underrun of the synth's stream, which delays everything after it).
#pragma once

#include "sound/timeline.h"

#include <cstdint>
#include <vector>

namespace sound {
class Synth;
}

namespace bench {

// A match at least this close is the same sound but for the recording's 16-bit samples; a start
// matched less closely had a gap the sink played (an underrun) among the frames compared.
constexpr double closeMatch = 0.9999;

struct NoteOnset {
    // The frame of the recording at which the note starts.
    std::int64_t frame = 0;
    // The normalized correlation of the recording with the render there: 1 when they are the
    // same but for their loudness.
    double match = 0;
};

// The start of every note of `events` in `recorded`, mono at 44.1 kHz, rendered with `synth`
// (set up as the live synth is, and playing nothing). Empty when the recording holds no sound.
std::vector<NoteOnset> noteOnsets(const std::vector<float> &recorded, sound::Synth &synth,
    const QList<sound::SoundEvent> &events);

} // namespace bench
