// The tempo a score is played, listened to and exported at, in quarter notes a minute: the range
// the 再生 menu offers and the tempo a session starts with.
#pragma once

namespace notation {

constexpr int slowestTempo = 30;
constexpr int fastestTempo = 300;
constexpr int startTempo = 100;

} // namespace notation
