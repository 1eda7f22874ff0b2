// The tempo an exported score is written at, until the score or the sound settings carry one.
#pragma once

namespace exports {

constexpr int standardQuarterNotesPerMinute = 100;

} // namespace exports
