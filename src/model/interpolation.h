#pragma once
// The value of a map between its grid points.
#include <optional>

#include "model/map_model.h"

namespace vyr {

// Trilinear interpolation of the map's grid at a Cartesian point, in double.
// Exact (up to rounding) for values that are a linear function of the grid
// indices. nullopt outside the grid: a point is inside when each of its grid
// coordinates lies from 0 to n - 1 inclusive (an axis of one point takes only
// 0), and a map without grid points has no inside.
std::optional<double> InterpolateDensity(const DensityMap& map, const float cart[3]);

}  // namespace vyr
