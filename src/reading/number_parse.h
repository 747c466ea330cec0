#pragma once
// Locale-free reading of the numbers in map and table files.
//
// A float is: leading white space, an optional sign, digits with an optional
// decimal point (at least one digit), and an optional exponent introduced by
// E, e, D or d with an optional sign and digits. What follows is ignored; text
// that does not start with a number reads as 0. There are no words: "nan" and
// "inf" read as 0, "1.#QNAN" as 1.
#include <cstdint>
#include <string_view>

namespace vyr {

// Reads a float at p (skipping white space first). On success sets `out`,
// advances p past the number and returns true; otherwise leaves p and returns
// false with out = 0. Magnitudes beyond the float range saturate at the largest
// float so that no value becomes infinite.
bool ScanFloat(const char*& p, const char* end, float& out);

// Reads an integer (white space, optional sign, digits) at p; saturates at the
// int64 range. Same contract as ScanFloat.
bool ScanInt(const char*& p, const char* end, std::int64_t& out);

// The number at the start of a text, or 0 when there is none.
inline float ParseFloat(std::string_view text) {
    const char* p = text.data();
    float v = 0;
    ScanFloat(p, text.data() + text.size(), v);
    return v;
}

inline std::int64_t ParseInt(std::string_view text) {
    const char* p = text.data();
    std::int64_t v = 0;
    ScanInt(p, text.data() + text.size(), v);
    return v;
}

// Integer of a text clamped to the int32 range (for fields stored as int32).
std::int32_t ParseInt32(std::string_view text);

}  // namespace vyr
