/*
 * Estimates a map's value at a Cartesian point by trilinear weighting of the eight grid values
 * around its grid coordinates, and gives nothing for a point off the grid.
 */
#include "model/interpolation.h"

#include <algorithm>
#include <cmath>

#include "model/geometry.h"

namespace vyr {

std::optional<double> InterpolateDensity(const DensityMap& map, const float cart[3]) {
    float g[3];
    CartToGrid(cart, map, g);
    const int n[3] = {map.m_iNx, map.m_iNy, map.m_iNz};
    int lo[3], hi[3];
    double t[3];
    for (int a = 0; a < 3; ++a) {
        if (n[a] < 1 || !(g[a] >= 0 && g[a] <= n[a] - 1)) return std::nullopt;
        // Clamping keeps lo + 1 inside the grid: with n = 10 and g = 9, lo is 8, hi is 9 and t is
        // 1; with n = 1, lo and hi are both 0.
        lo[a] = std::min(static_cast<int>(std::floor(g[a])), std::max(n[a] - 2, 0));
        hi[a] = std::min(lo[a] + 1, n[a] - 1);
        t[a] = static_cast<double>(g[a]) - lo[a];
    }
    double sum = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const bool up[3] = {(corner & 4) != 0, (corner & 2) != 0, (corner & 1) != 0};
        double weight = 1;
        for (int a = 0; a < 3; ++a) weight *= up[a] ? t[a] : 1 - t[a];
        // Skipping a zero weight keeps an infinite value at an unused corner from turning the sum
        // into NaN.
        if (weight == 0) continue;
        sum += weight *
               map.m_fGrid[up[0] ? hi[0] : lo[0]][up[1] ? hi[1] : lo[1]][up[2] ? hi[2] : lo[2]];
    }
    return sum;
}

}  // namespace vyr
