#include "reading/number_parse.h"

#include <fast_float/fast_float.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace vyr {

namespace {

inline bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
inline bool IsDigit(char c) {
    return static_cast<unsigned>(c - '0') <= 9u;
}
inline bool IsExponentMark(char c) {
    return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

// Powers of ten that are exact floats: a product or quotient with a mantissa of
// at most 2^24 is then correctly rounded by one IEEE operation.
constexpr float kPow10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
constexpr std::uint64_t kMaxFastMantissa = std::uint64_t{1} << 24;
constexpr int kMaxMantissaDigits = 19;
constexpr std::uint64_t kMaxExactDouble = std::uint64_t{1} << 53;
constexpr double kPow10Double[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::int64_t kExponentCap = 100000;  // far beyond any float

// Converts a validated unsigned number (digits, point, exponent with E/e/D/d).
float ConvertSlow(const char* b, const char* e) {
    const std::size_t n = static_cast<std::size_t>(e - b);
    char small[96];
    std::string large;
    char* buf = small;
    if (n > sizeof small) {
        large.assign(b, e);
        buf = large.data();
    } else {
        for (std::size_t i = 0; i < n; ++i) buf[i] = b[i];
    }
    for (std::size_t i = 0; i < n; ++i)
        if (buf[i] == 'D' || buf[i] == 'd') buf[i] = 'e';
    float v = 0;
    fast_float::from_chars(buf, buf + n, v);
    return v;
}

float Saturate(float v) {
    if (std::isinf(v)) return std::copysign(FLT_MAX, v);
    return v;
}

// mantissa * 10^exp10, correctly rounded to float. Exact operands and one IEEE
// operation round correctly (in float directly, or in double when the double
// is not a float midpoint, where rounding twice could differ); everything
// else goes through the text.
float Convert(std::uint64_t mantissa, std::int64_t exp10, const char* b, const char* e) {
    if (mantissa == 0) return 0.0f;
    if (mantissa <= kMaxFastMantissa && exp10 >= -10 && exp10 <= 10) {
        const float v = static_cast<float>(mantissa);
        return exp10 >= 0 ? v * kPow10[exp10] : v / kPow10[-exp10];
    }
    if (mantissa <= kMaxExactDouble && exp10 >= -22 && exp10 <= 22) {
        const double d = exp10 >= 0 ? double(mantissa) * kPow10Double[exp10]
                                    : double(mantissa) / kPow10Double[-exp10];
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        constexpr std::uint64_t kLow = (std::uint64_t{1} << 29) - 1;  // bits below a float's
        if ((bits & kLow) != (kLow + 1) / 2 && d >= FLT_MIN && d <= FLT_MAX)
            return static_cast<float>(d);
    }
    return Saturate(ConvertSlow(b, e));
}

}  // namespace

bool ScanFloat(const char*& p, const char* end, float& out) {
    const char* s = p;
    out = 0;
    while (s < end && IsSpace(*s)) ++s;
    bool negative = false;
    if (s < end && (*s == '+' || *s == '-')) negative = *s++ == '-';
    const char* start = s;

    // All digits go into the mantissa; with more than 19 of them it may have
    // overflowed and the slow path converts the text instead.
    std::uint64_t mantissa = 0;
    for (; s < end && IsDigit(*s); ++s) mantissa = mantissa * 10 + unsigned(*s - '0');
    std::int64_t digits = s - start;
    std::int64_t exp10 = 0;
    if (s < end && *s == '.') {
        const char* fraction = ++s;
        for (; s < end && IsDigit(*s); ++s) mantissa = mantissa * 10 + unsigned(*s - '0');
        exp10 = -(s - fraction);
        digits += s - fraction;
    }
    if (digits == 0) return false;

    if (s < end && IsExponentMark(*s)) {
        const char* t = s + 1;
        bool expNegative = false;
        if (t < end && (*t == '+' || *t == '-')) expNegative = *t++ == '-';
        if (t < end && IsDigit(*t)) {
            std::int64_t e = 0;
            for (; t < end && IsDigit(*t); ++t)
                if (e < kExponentCap) e = e * 10 + (*t - '0');
            exp10 += expNegative ? -e : e;
            s = t;
        }
    }
    p = s;
    const float v = digits <= kMaxMantissaDigits ? Convert(mantissa, exp10, start, s)
                                                 : Saturate(ConvertSlow(start, s));
    out = negative ? -v : v;
    return true;
}

bool ScanInt(const char*& p, const char* end, std::int64_t& out) {
    const char* s = p;
    out = 0;
    while (s < end && IsSpace(*s)) ++s;
    bool negative = false;
    if (s < end && (*s == '+' || *s == '-')) negative = *s++ == '-';
    if (s >= end || !IsDigit(*s)) return false;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t v = 0;
    bool saturated = false;
    for (; s < end && IsDigit(*s); ++s) {
        const int d = *s - '0';
        if (v > (kMax - d) / 10) saturated = true;
        if (!saturated) v = v * 10 + d;
    }
    if (saturated) v = kMax;
    out = negative ? -v : v;
    p = s;
    return true;
}

std::int32_t ParseInt32(std::string_view text) {
    const std::int64_t v = ParseInt(text);
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

}  // namespace vyr
