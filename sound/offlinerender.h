// Renders a timeline to samples without an audio device, through the same scheduler as the live
// output (sound/notescheduler.h), so each event is heard at its frame to within one of FluidSynth's
// 64-frame blocks. Tests listen to this.
#pragma once

#include "sound/timeline.h"

#include <optional>
#include <vector>

namespace sound {

class Synth;

// The synth's mono output from time 0 to the last event and `tailMs` after it. With `stopAtMs`,
// playback stops there as the Stop command stops it: no event after it, every note silenced.
std::vector<float> renderOffline(Synth &synth, const QList<SoundEvent> &events, double tailMs,
    std::optional<double> stopAtMs = std::nullopt);

} // namespace sound
