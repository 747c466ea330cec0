#pragma once
#include <string>
#include <utility>
#include <vector>

namespace vyr {

// Outcome of reading a file. On failure `error` reads "FILE: line N: cause"
// (or "FILE: cause" where no line applies) and nothing of the target changed.
struct ReadResult {
    bool ok = false;
    std::string error;
    // Element symbols that matched no element row, with their atom counts.
    std::vector<std::pair<std::string, int>> unknownElements;
    std::vector<std::string> warnings;  // human-readable, one per issue
    double readMs = 0;                  // wall-clock milliseconds of reading the file
    double deriveMs = 0;                // of the derivations after the read
};

}  // namespace vyr
