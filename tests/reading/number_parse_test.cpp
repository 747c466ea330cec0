/*
 * Checks the number scanners used on map text. ScanFloat and ScanInt move a pointer past the
 * characters they take and report whether a number was found, while ParseFloat, ParseInt and
 * ParseInt32 return the value alone. The float grammar takes leading blanks, a sign, digits with
 * an optional point, and an E, e, D or d exponent. It stops at the end of the given range, clamps
 * to the float range, and reads nan, inf and hex forms as no number. A random test compares
 * results with std::from_chars.
 */
#include "reading/number_parse.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace vyr {
namespace {

TEST(NumberParse, FloatGrammar) {
    struct Case {
        const char* text;
        float value;
        std::size_t used;  // characters taken, 0 when no number
    };
    // The count in used includes leading blanks. An exponent without digits is left unread, so
    // "1.5E" takes 3. Overflow gives ±FLT_MAX and underflow gives 0; "0x1p3" reads only its
    // leading 0.
    const Case cases[] = {
        {"1.5D2", 150.0f, 5},
        {"  -0.25abc", -0.25f, 7},
        {"", 0.0f, 0},
        {"abc", 0.0f, 0},
        {"+3.", 3.0f, 3},
        {".5", 0.5f, 2},
        {"-.5e1", -5.0f, 5},
        {".", 0.0f, 0},
        {"-", 0.0f, 0},
        {"e5", 0.0f, 0},
        {"1.5E", 1.5f, 3},
        {"1.5e+", 1.5f, 3},
        {"nan", 0.0f, 0},
        {"inf", 0.0f, 0},
        {"-Infinity", 0.0f, 0},
        {"1.#QNAN", 1.0f, 2},
        {"1.#INF", 1.0f, 2},
        {"\t7d0\r", 7.0f, 4},
        {"\v\f 2", 2.0f, 4},
        {"12 34", 12.0f, 2},
        {"2.5d+01,", 25.0f, 7},
        {"6.98279e-05", 6.98279e-05f, 11},
        {" 1.03513E+00", 1.03513f, 12},
        {"-4.59988E-02", -4.59988E-02f, 12},
        {"123456789", 123456792.0f, 9},
        {"0.100000000000000000000000001", 0.1f, 29},
        {"3.4028235e38", FLT_MAX, 12},
        {"1e39", FLT_MAX, 4},
        {"-1D400", -FLT_MAX, 6},
        {"1e-50", 0.0f, 5},
        {"1e0000000000000000000000001", 10.0f, 27},
        {"0x1p3", 0.0f, 1},
    };
    for (const Case& c : cases) {
        const char* p = c.text;
        // Starting at -99 shows that the scanner writes v, leaving 0 when it finds no number.
        float v = -99;
        const bool found = ScanFloat(p, c.text + std::strlen(c.text), v);
        EXPECT_EQ(found, c.used > 0) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(static_cast<std::size_t>(p - c.text), c.used) << c.text;
        EXPECT_EQ(ParseFloat(c.text), c.value) << c.text;
    }
    // The sign of a zero is kept.
    EXPECT_TRUE(std::signbit(ParseFloat("-0.0")));
    EXPECT_TRUE(std::signbit(ParseFloat("-0")));
}

TEST(NumberParse, StopsAtTheEndOfTheGivenText) {
    const char text[] = "12345";
    EXPECT_EQ(ParseFloat(std::string_view(text, 3)), 123.0f);
    EXPECT_EQ(ParseFloat(std::string_view("1.5D2", 4)), 1.5f);
    EXPECT_EQ(ParseInt(std::string_view(text, 2)), 12);
}

// Every float printed in the ways map files print numbers reads back as the
// correctly rounded float (std::from_chars is the oracle), D exponents too.
TEST(NumberParse, AgreesWithCorrectRoundingOnManyNumbers) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-40, 38);
    const char* formats[] = {"%.6g", "%.9g", "%.5E", "%.8f", "%.17g", "%.3e"};
    char text[128];
    for (int n = 0; n < 200000; ++n) {
        // In one draw of three the exponent is divided by 8 with integer division, keeping those
        // values within about 10^-5 to 10^5.
        const double x = mantissa(rng) * std::pow(10.0, exponent(rng) / (n % 3 == 0 ? 8 : 1));
        std::snprintf(text, sizeof text, formats[n % 6], x);
        float want = 0;
        // The sign is removed for std::from_chars and put back afterwards, so the oracle sees only
        // the magnitude.
        const char* start = text[0] == '-' ? text + 1 : text;
        const auto res = std::from_chars(start, text + std::strlen(text), want);
        if (res.ec != std::errc()) continue;  // out of the float range
        if (text[0] == '-') want = -want;
        ASSERT_EQ(ParseFloat(text), want) << text;
        // Exponent letters become D in odd draws and d in even ones, and the value must not
        // change.
        for (char* c = text; *c; ++c)
            if (*c == 'e' || *c == 'E') *c = (n & 1) ? 'D' : 'd';
        ASSERT_EQ(ParseFloat(text), want) << text;
    }
}

TEST(NumberParse, IntegerGrammar) {
    struct Case {
        const char* text;
        std::int64_t value;
        bool found;
    };
    // Digits stop at the first non-digit, so "3.9" gives 3. Overflow saturates at INT64_MAX, and
    // at -INT64_MAX on the negative side.
    const Case cases[] = {
        {"  -42x", -42, true},
        {"+7", 7, true},
        {"3.9", 3, true},
        {"x1", 0, false},
        {"", 0, false},
        {"-", 0, false},
        {"99999999999999999999", INT64_MAX, true},
        {"-99999999999999999999", -INT64_MAX, true},
        {"\t150\r", 150, true},
    };
    for (const Case& c : cases) {
        const char* p = c.text;
        std::int64_t v = -99;
        EXPECT_EQ(ScanInt(p, c.text + std::strlen(c.text), v), c.found) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    // ParseInt32 clamps to the 32-bit range, reaching INT32_MIN below.
    EXPECT_EQ(ParseInt32("99999999999"), INT32_MAX);
    EXPECT_EQ(ParseInt32("-99999999999"), INT32_MIN);
    EXPECT_EQ(ParseInt32(" 26"), 26);
}

}  // namespace
}  // namespace vyr
