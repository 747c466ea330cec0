/*
 * Converts between contour levels and multiples of a map's sigma. It parses level texts such as
 * "3s", turns multiples into levels and values back into multiples, formats multiples for display,
 * and sets the default levels by map kind.
 */
#include "model/sigma_levels.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "model/geometry.h"

namespace vyr {

namespace {

constexpr std::string_view kSigmaSign = "\xCF\x83";  // σ in UTF-8

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<double> ParseSigmaMultiple(std::string_view text) {
    text = TrimBlanks(text);
    std::string_view unit;
    // Only the unit is checked first: "  -1.5 σ " is trimmed, the unit and its blanks are removed
    // to leave "-1.5", and that parses to -1.5.
    if (text.ends_with('s'))
        unit = "s";
    else if (text.ends_with(kSigmaSign))
        unit = kSigmaSign;
    else
        return std::nullopt;
    std::string_view number = TrimBlanks(text.substr(0, text.size() - unit.size()));
    // from_chars accepts no leading plus, so one is dropped; "+-3" keeps its plus and is then
    // rejected.
    if (number.starts_with('+') && !number.substr(1).starts_with('-')) number.remove_prefix(1);
    // from_chars also reads "inf" and "nan"; only finite numbers are sigma levels.
    double n = 0;
    const char* last = number.data() + number.size();
    const auto [end, ec] = std::from_chars(number.data(), last, n);
    if (number.empty() || ec != std::errc() || end != last || !std::isfinite(n))
        return std::nullopt;
    return n;
}

double MeanPlusSigmas(const DensityMap& map, double n) {
    return map.m_dMean + n * map.m_dSigma;
}

std::optional<float> LevelAtSigma(const DensityMap& map, double n) {
    const double level = MeanPlusSigmas(map, n);
    // The negated test also gives nullopt for a NaN level.
    if (!(std::fabs(level) <= FLT_MAX)) return std::nullopt;
    return static_cast<float>(level);
}

double ValueInSigma(const DensityMap& map, double value) {
    if (map.m_dSigma == 0) return NAN;
    return (value - map.m_dMean) / map.m_dSigma;
}

std::string FormatSigma(double n) {
    if (!std::isfinite(n)) return "-";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%+.2f", n);
    return std::string(buf) + std::string(kSigmaSign);
}

void SetSigmaLevels(DensityMap& map) {
    static constexpr double kDensity[3] = {1.5, 3, 6};
    static constexpr double kDifference[3] = {3, 6, -3};
    const double* n = IsDifferenceMap(map) ? kDifference : kDensity;
    for (int l = 0; l < 3; ++l) {
        const double level = map.m_dMean + n[l] * map.m_dSigma;
        // Unlike LevelAtSigma, an out-of-range level is clamped to the largest float of its sign
        // instead of being refused; with mean 0 and sigma 0.2, a density map gets 0.3, 0.6 and
        // 1.2.
        map.m_fLevel[l] = static_cast<float>(std::clamp<double>(level, -FLT_MAX, FLT_MAX));
    }
}

}  // namespace vyr
