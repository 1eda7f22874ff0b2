// Now on the steady clock, which neither a change of the system's time nor a suspend moves on, in
// nanoseconds: the clock the sound's threads and the window tell each other times by.
#pragma once

#include <QtGlobal>
#include <chrono>

namespace sound {

inline qint64 steadyNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace sound
