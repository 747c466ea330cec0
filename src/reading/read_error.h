#pragma once
// Failure inside a file reader. Thrown and caught within the readers only; the
// public functions return it as ReadResult::error.
#include <string>

namespace vyr {

struct ReadError {
    std::string message;  // "FILE: line N: cause" or "FILE: ends at line N, where"
};

}  // namespace vyr
