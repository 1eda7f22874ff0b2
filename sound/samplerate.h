// The one sample rate of the sound: the synth renders at it, the output and the microphone's
// streams run at it, and the hearing and the lengths of heard notes count its frames.
#pragma once

namespace sound {

constexpr int sampleRate = 44100;

} // namespace sound
