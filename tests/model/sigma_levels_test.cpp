/*
 * Checks the sigma helpers of a density map. It parses texts that give a multiple of sigma and
 * converts between contour levels and sigma multiples using the map's mean and sigma. It also
 * checks the signed two-decimal formatting and the three levels SetSigmaLevels picks, which differ
 * when the mean is close to zero.
 */
#include "model/sigma_levels.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <optional>

namespace vyr {
namespace {

// A text is accepted with a sign, a plain, leading-dot or exponent number and exactly one
// lower-case suffix, either 's' or the two-byte suffix, with blanks allowed around it. A missing,
// doubled, upper-case or cut-off suffix, trailing text, a comma, a doubled sign, or a non-finite
// or overflowing number gives nullopt.
TEST(SigmaLevels, TextsInSigmaAndTextsLeftToThePlainNumberRules) {
    const struct {
        const char* text;
        std::optional<double> n;
    } cases[] = {
        {"3s", 3},
        {"-3\xCF\x83", -3},
        {"1.5 s", 1.5},
        {" +2.5s ", 2.5},
        {"0s", 0},
        {"1e1s", 10},
        {".5\xCF\x83", 0.5},
        {"-0.25 \xCF\x83\t", -0.25},
        {"3", std::nullopt},
        {"s", std::nullopt},
        {"3ss", std::nullopt},
        {"3 s x", std::nullopt},
        {"\xCF\x83 3", std::nullopt},
        {"3S", std::nullopt},
        {"infs", std::nullopt},
        {"nans", std::nullopt},
        {"1e999s", std::nullopt},
        {"3es", std::nullopt},
        {"--3s", std::nullopt},
        {"3,5s", std::nullopt},
        {"", std::nullopt},
        {"3\xCF", std::nullopt},
        {"+-3s", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseSigmaMultiple(c.text), c.n) << c.text;
}

// Sets only the two fields these helpers are given; everything else keeps its default.
DensityMap MapWith(double mean, double sigma) {
    DensityMap map;
    map.m_dMean = mean;
    map.m_dSigma = sigma;
    return map;
}

TEST(SigmaLevels, LevelsAndValuesInSigma) {
    const DensityMap map = MapWith(0.5, 0.25);
    // Level = mean + n·sigma: 0.5 + 3·0.25 = 1.25 and 0.5 − 2·0.25 = 0. Then 10·1e38 exceeds the
    // float range, so there is no level.
    EXPECT_EQ(LevelAtSigma(map, 3), 1.25f);
    EXPECT_EQ(LevelAtSigma(map, -2), 0.0f);
    EXPECT_EQ(LevelAtSigma(MapWith(0, 1e38), 10), std::nullopt);  // beyond the float range
    // The inverse, (value − mean) / sigma: (1.25 − 0.5) / 0.25 = 3.
    EXPECT_DOUBLE_EQ(ValueInSigma(map, 1.25), 3.0);
    EXPECT_FALSE(std::isfinite(ValueInSigma(MapWith(2, 0), 2)));  // a flat map has no sigma
    EXPECT_EQ(FormatSigma(3), "+3.00\xCF\x83");
    EXPECT_EQ(FormatSigma(-1.254), "-1.25\xCF\x83");
    EXPECT_EQ(FormatSigma(NAN), "-");
}

TEST(SigmaLevels, DensityAndDifferenceMapsGetTheirOwnLevels) {
    DensityMap density = MapWith(1.0, 0.5);
    SetSigmaLevels(density);
    // Mean plus 1.5, 3 and 6 sigma: 1 + 0.75, 1 + 1.5, 1 + 3.
    EXPECT_EQ(density.m_fLevel[0], 1.75f);
    EXPECT_EQ(density.m_fLevel[1], 2.5f);
    EXPECT_EQ(density.m_fLevel[2], 4.0f);
    DensityMap difference = MapWith(0.0125, 0.25);  // |mean| <= 0.1 sigma
    SetSigmaLevels(difference);
    // 0.0125 is within 0.1·0.25 = 0.025 of zero, so the levels become mean + 3σ, mean + 6σ and
    // mean − 3σ: 0.0125 + 0.75, 0.0125 + 1.5, 0.0125 − 0.75.
    EXPECT_EQ(difference.m_fLevel[0], 0.7625f);
    EXPECT_EQ(difference.m_fLevel[1], 1.5125f);
    EXPECT_EQ(difference.m_fLevel[2], -0.7375f);
}

}  // namespace
}  // namespace vyr
