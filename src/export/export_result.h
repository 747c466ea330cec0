#pragma once
#include <string>

namespace vyr {

// Outcome of writing a file. On failure `error` reads "FILE: cause", and the
// target is exactly as it was before.
struct ExportResult {
    bool ok = false;
    std::string error;
};

}  // namespace vyr
