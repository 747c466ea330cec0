#pragma once
// Milliseconds of wall time since a moment of the steady clock: the stage
// timings of reads, pictures and frames.
#include <chrono>

namespace vyr {

inline double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace vyr
