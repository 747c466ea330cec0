/*
 * Writes nlohmann JSON by hand so that every float goes through AppendFloat, while keys, strings,
 * integers, booleans and null use the library's own dump. The output is one line: ", " between
 * items, ": " after keys, and keys in the object's insertion order.
 */
#include "cli/json_out.h"

#include <cmath>
#include <cstdio>

namespace vyr::cli {

namespace {

void AppendFloat(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    // 32 bytes hold any %.9g double, the longest being like "-1.23456789e+308".
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    out += buf;
}

void Append(std::string& out, const nlohmann::ordered_json& v) {
    using Json = nlohmann::ordered_json;
    switch (v.type()) {
        case Json::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, item] : v.items()) {
                if (!first) out += ", ";
                first = false;
                // Dumping the key as a JSON string adds the quotes and escapes, and replaces
                // invalid UTF-8.
                out += Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
                out += ": ";
                Append(out, item);
            }
            out += '}';
            break;
        }
        case Json::value_t::array: {
            out += '[';
            bool first = true;
            for (const auto& item : v) {
                if (!first) out += ", ";
                first = false;
                Append(out, item);
            }
            out += ']';
            break;
        }
        // Only number_float takes this path; integers keep their exact form in the default case.
        case Json::value_t::number_float:
            AppendFloat(out, v.get<double>());
            break;
        default:  // strings (escaped, invalid UTF-8 replaced), integers, booleans, null
            out += v.dump(-1, ' ', false, Json::error_handler_t::replace);
            break;
    }
}

}  // namespace

std::string DumpJson(const nlohmann::ordered_json& value) {
    std::string out;
    Append(out, value);
    return out;
}

bool PrintJsonLine(const nlohmann::ordered_json& value, std::FILE* out) {
    const std::string text = DumpJson(value) + "\n";
    std::fputs(text.c_str(), out);
    return std::fflush(out) == 0;
}

}  // namespace vyr::cli
