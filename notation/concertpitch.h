// The concert pitch: the frequency of the A above middle C (MIDI note 69), which the synth tunes
// every key to and the listening names the notes by. Harmonicas are often tuned a little above
// the standard 440 Hz, to 442 or 443.
#pragma once

namespace notation {

constexpr double standardConcertPitch = 440;
constexpr double lowestConcertPitch = 430;
constexpr double highestConcertPitch = 450;

} // namespace notation
