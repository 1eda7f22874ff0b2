// The time signature an export writes its bars in: 4/4 unless the score came from a file that
// gave another.
#pragma once

namespace exports {

// Beats of 1/beatType; beatType a power of two.
struct Meter {
    int beats = 4;
    int beatType = 4;
    friend bool operator==(const Meter &, const Meter &) = default;
};

} // namespace exports
