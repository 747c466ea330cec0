/*
 * Converts between a map's level and its 0 ... 100 scroll position, formats level texts, and
 * parses the numbers typed into the level fields. A private scanner finds the decimal number at a
 * position and rewrites a D or d exponent as e, so that strtod can read it. Both the lenient
 * atof-like reading and the strict whole-field float reading rest on that scanner. The integer
 * reading checks its own sign-and-digits shape before calling strtoll.
 */
#include "app/level_arithmetic.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vyr {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the decimal number at the start of text[pos...], 0 if none; the
// number is copied into `number` with a D/d exponent written as e.
std::size_t ScanNumber(const std::string& text, std::size_t pos, std::string* number) {
    std::size_t i = pos;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // The count covers both integer and fraction digits, so "5." and ".5" are numbers, but a lone
    // "." or sign is not and gives length 0.
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    std::size_t mantissaEnd = i;
    // An exponent letter is taken only when digits follow it: in "2e" or "2e+" the number ends
    // before the letter and the result is "2".
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        std::size_t expDigits = 0;
        while (j < text.size() && IsDigit(text[j])) ++j, ++expDigits;
        if (expDigits > 0) i = j;
    }
    *number = text.substr(pos, i - pos);
    // Example: "1.5D3" is copied and becomes "1.5e3", so strtod reads 1500 instead of stopping at
    // the D with 1.5.
    if (i > mantissaEnd) (*number)[mantissaEnd - pos] = 'e';
    return i - pos;
}

std::size_t SkipBlanks(const std::string& text, std::size_t pos) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    return pos;
}

}  // namespace

int PositionFromLevel(float level, float mapMin, float mapMax) {
    // Example: with range 0 ... 50 the scale is 2, and level 12.3 gives 24.6, so position 24. With
    // max equal to min the division gives an infinite scale, which the next line turns into 0.
    float scale = static_cast<float>(100.0f / (mapMax - mapMin));
    float position = (level - mapMin) * scale;
    if (!std::isfinite(scale) || std::isnan(position)) return 0;
    if (position <= 0.0f) return 0;  // truncation toward zero of (-1, 0) is 0 as well
    if (position >= static_cast<float>(kLevelScrollMax)) return kLevelScrollMax;
    return static_cast<int>(position);
}

float LevelFromPosition(int position, float mapMin, float mapMax) {
    // This inverts PositionFromLevel only up to truncation: position 24 in range 0 ... 50 gives
    // 12.0, not the 12.3 it came from.
    float step = (mapMax - mapMin) * 0.01f;
    return static_cast<float>(position) * step + mapMin;
}

std::string FormatLevelText(float level) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%8.4f", static_cast<double>(level));
    return buffer;
}

std::string FormatExchangeFloat(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(value));
    return buffer;
}

double ParseLeadingNumber(const std::string& text) {
    std::string number;
    // A blank text, or one that starts with a non-number such as "abc", reads as 0.0. Text after
    // the number is ignored, so "3.5abc" reads 3.5.
    if (ScanNumber(text, SkipBlanks(text, 0), &number) == 0) return 0.0;
    return std::strtod(number.c_str(), nullptr);
}

std::optional<float> ParseExchangeFloat(const std::string& text) {
    std::size_t start = SkipBlanks(text, 0);
    std::string number;
    std::size_t length = ScanNumber(text, start, &number);
    // Refusing any non-blank text after the number is what separates this from ParseLeadingNumber:
    // "3.5abc" is refused here.
    if (length == 0 || SkipBlanks(text, start + length) != text.size()) return std::nullopt;
    double value = std::strtod(number.c_str(), nullptr);
    // "1e999" gives an infinite double, and 1e39 is finite but beyond float; both are refused
    // rather than converted.
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return std::nullopt;
    return static_cast<float>(value);
}

std::optional<int> ParseExchangeInt(const std::string& text) {
    std::size_t i = SkipBlanks(text, 0);
    std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digitsStart = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    // The shape check runs first, so strtoll sees only a sign and digits. A lone "+" and "12x" are
    // refused.
    if (i == digitsStart || SkipBlanks(text, i) != text.size()) return std::nullopt;
    errno = 0;
    long long value = std::strtoll(text.c_str() + start, nullptr, 10);
    // errno is cleared just before the call, so ERANGE comes only from this call. Values that fit
    // long long but not int, such as 3000000000, are refused as well.
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

float LimitLevel(float value, float mapMin, float mapMax) {
    // The negated test sends NaN to min, because every comparison with NaN is false.
    if (!(value >= mapMin)) return mapMin;
    if (value > mapMax) return mapMax;
    return value;
}

}  // namespace vyr
