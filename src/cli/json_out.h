#pragma once
// JSON text of the headless front end. Floating-point numbers are written with
// nine significant digits (%.9g), enough to round-trip a 32-bit float; a value
// that is not finite is written as null.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace vyr::cli {

std::string DumpJson(const nlohmann::ordered_json& value);

// Writes the JSON text and a line feed to `out` and flushes it; false when
// that fails.
bool PrintJsonLine(const nlohmann::ordered_json& value, std::FILE* out);

}  // namespace vyr::cli
