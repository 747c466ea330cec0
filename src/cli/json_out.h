#pragma once
// JSON text of the headless front end. Floating-point numbers are written with
// nine significant digits (%.9g), enough to round-trip a 32-bit float; a value
// that is not finite is written as null.
#include <nlohmann/json.hpp>
#include <string>

namespace vyr::cli {

std::string DumpJson(const nlohmann::ordered_json& value);

}  // namespace vyr::cli
