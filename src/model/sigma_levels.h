#pragma once
// Contour levels in units of a map's sigma (the root-mean-square deviation of
// its grid values from their mean): the level n sigma is mean + n * sigma.
#include <optional>
#include <string>
#include <string_view>

#include "model/map_model.h"

namespace vyr {

// The n of a level text written in sigma: a decimal number (optional sign,
// digits with an optional point, optional exponent), optional blanks, then
// `s` or `σ`, as "3s", "-3σ", "1.5 s"; blanks around the whole are allowed.
// Any other text gives nullopt: the caller reads it as a plain number by its
// own rules.
std::optional<double> ParseSigmaMultiple(std::string_view text);

// mean + n sigma of the map, in double.
double MeanPlusSigmas(const DensityMap& map, double n);

// mean + n sigma of the map as a float; nullopt when that is beyond the float
// range.
std::optional<float> LevelAtSigma(const DensityMap& map, double n);

// The value of a level (or any map value) in sigma: (value - mean) / sigma.
// Not finite when the map's sigma is 0.
double ValueInSigma(const DensityMap& map, double value);

// A value in sigma as shown beside levels and readouts: "+3.00σ", "-1.25σ";
// "-" when it is not finite.
std::string FormatSigma(double n);

// "Levels by σ": a density map gets mean + 1.5, 3 and 6 sigma; a difference
// map + 3 sigma (level 1), + 6 sigma (level 2) and - 3 sigma (level 3), so
// that negative difference density takes the third level's colour.
void SetSigmaLevels(DensityMap& map);

}  // namespace vyr
