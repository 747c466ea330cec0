#pragma once
// The process's peak resident memory (VmHWM) for the benchmarks' counters.
#include <cstdlib>
#include <fstream>
#include <string>

namespace vyr::bench {

// Peak resident memory in MB since the start or the last ResetPeak.
inline double PeakMB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

// Starts a new peak at the current resident memory.
inline void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace vyr::bench
