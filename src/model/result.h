#pragma once
// The outcome of an operation that can fail with a message: reading or
// writing a file, opening a data file. An outcome that also carries a value
// extends it (ReadResult, PovHeaderText, LoadResult).
#include <string>
#include <utility>
#include <vector>

namespace vyr {

struct Result {
    bool ok = false;
    // When !ok: "FILE: line N: cause", or "FILE: cause" where no line applies.
    // Whatever the operation would have changed is as it was before.
    std::string error;
    std::vector<std::string> warnings;  // when ok: human-readable, one per issue

    static Result Success() { return Result{true, {}, {}}; }
    static Result Failure(std::string message) { return Result{false, std::move(message), {}}; }
};

}  // namespace vyr
