/*
 * Checks AppendFixed, which appends a double in six-decimal fixed notation with an optional
 * minimum width, against snprintf with "%f" and "%10.6f". It runs on hand-picked edge values, then
 * on 20000 seeded random values, and finally under a decimal-comma locale, where only snprintf's
 * output changes.
 */
#include "export/fixed_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace vyr {
namespace {

// 512 bytes hold the longest case: DBL_MAX has 309 integer digits, plus ".000000" and the
// terminator.
std::string Printf(const char* format, double v) {
    char buf[512];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// Width 0 means no padding, which matches plain "%f".
std::string Fixed(double v, int width = 0) {
    std::string s;
    AppendFixed(s, v, width);
    return s;
}

// The test process runs in the "C" locale, where printf is the reference.
TEST(FixedFormat, EqualsPrintfInTheCLocale) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0.0,         -0.0,   1.0,        -1.0,   0.5,    1e-7,
                             -1e-7,       5e-7,   -5e-7,      2.5e-6, 0.1f,   -0.125,
                             999.9999995, 1000.0, -1234.5678, 1e20,   -1e300, DBL_MAX,
                             DBL_MIN,     nan,    -nan,       inf,    -inf,   22.5f};
    for (double v : values) {
        EXPECT_EQ(Fixed(v), Printf("%f", v)) << v;
        EXPECT_EQ(Fixed(v, 10), Printf("%10.6f", v)) << v;
    }
    EXPECT_EQ(Fixed(-0.0), "-0.000000");
    EXPECT_EQ(Fixed(-0.125, 10), " -0.125000");

    // The fixed seed makes a failing value repeatable; i % 12 - 4 runs the exponent from -4 to 7,
    // so magnitudes reach from below 1e-4 up to 1e7.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < 20000; ++i) {
        const double v = static_cast<double>(unit(rng)) * std::pow(10.0, i % 12 - 4);
        // ASSERT stops at the first mismatch instead of reporting thousands of them.
        ASSERT_EQ(Fixed(v), Printf("%f", v)) << v;
        ASSERT_EQ(Fixed(v, 10), Printf("%10.6f", v)) << v;
    }
}

TEST(FixedFormat, IgnoresADecimalCommaLocale) {
    const char* locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"};
    const char* chosen = nullptr;
    for (const char* l : locales)
        if (std::setlocale(LC_NUMERIC, l) != nullptr) {
            chosen = l;
            break;
        }
    if (chosen == nullptr) GTEST_SKIP() << "no locale with a decimal comma installed";
    // Without this check, a locale that still printed a point would let the test pass without
    // proving anything.
    EXPECT_EQ(Printf("%f", 0.5), "0,500000");  // the locale is in force
    EXPECT_EQ(Fixed(0.5), "0.500000");
    // Restores the "C" locale, so later tests can compare against printf as the first test
    // expects.
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
}  // namespace vyr
