#pragma once
#include <string>
#include <utility>
#include <vector>

#include "model/result.h"

namespace vyr {

// Outcome of reading a file. On failure `error` reads "FILE: line N: cause"
// (or "FILE: cause" where no line applies) and nothing of the target changed.
struct ReadResult : Result {
    // Element symbols that matched no element row, with their atom counts.
    std::vector<std::pair<std::string, int>> unknownElements;
    double readMs = 0;    // wall-clock milliseconds of reading the file
    double deriveMs = 0;  // of the derivations after the read
};

// A failed read with the error of the step that failed (opening the file, ...).
inline ReadResult ReadFailure(std::string error) {
    ReadResult result;
    result.error = std::move(error);
    return result;
}

}  // namespace vyr
