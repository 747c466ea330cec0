#pragma once
// A 150^3 FOU map for the benchmarks: a sum of Gaussian "atoms" at random
// positions, optionally with normal noise added.
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "model/geometry.h"
#include "model/scene.h"

namespace vyr::bench {

constexpr int kN = MAXGRID;
constexpr int kAtoms = 200;
constexpr double kSigma = 2.5;  // grid steps
constexpr double kNoise =
    0.0251;  // standard deviation of the added noise (an atom peaks at 0.6 to 1.4)

// Sum of kAtoms Gaussians at random grid positions, each evaluated in a box of
// +-4 sigma as a product of three 1D factors.
inline void FillSmooth(DensityMap& map, std::mt19937& rng) {
    std::uniform_real_distribution<double> pos(8, kN - 8), height(0.6, 1.4);
    const int r = static_cast<int>(std::ceil(4 * kSigma));
    for (int a = 0; a < kAtoms; ++a) {
        const double c[3] = {pos(rng), pos(rng), pos(rng)};
        const double h = height(rng);
        double f[3][2 * 12 + 2];
        int lo[3];
        for (int d = 0; d < 3; ++d) {
            lo[d] = std::max(0, static_cast<int>(c[d]) - r);
            for (int t = 0; t <= 2 * r + 1 && lo[d] + t < kN; ++t) {
                const double x = lo[d] + t - c[d];
                f[d][t] = std::exp(-x * x / (2 * kSigma * kSigma));
            }
        }
        for (int i = lo[0]; i <= std::min(kN - 1, lo[0] + 2 * r + 1); ++i)
            for (int j = lo[1]; j <= std::min(kN - 1, lo[1] + 2 * r + 1); ++j)
                for (int k = lo[2]; k <= std::min(kN - 1, lo[2] + 2 * r + 1); ++k)
                    map.m_fGrid[i][j][k] +=
                        static_cast<float>(h * f[0][i - lo[0]] * f[1][j - lo[1]] * f[2][k - lo[2]]);
    }
}

inline void AddNoise(DensityMap& map, std::mt19937& rng) {
    std::normal_distribution<double> noise(0, kNoise);
    for (int i = 0; i < kN; ++i)
        for (int j = 0; j < kN; ++j)
            for (int k = 0; k < kN; ++k) map.m_fGrid[i][j][k] += static_cast<float>(noise(rng));
}

// A loaded primary FOU map, spacing 0.2, with its statistics and default
// levels (10, 40 and 70 % of the range).
inline std::unique_ptr<CDensityScene> MakeSyntheticScene(bool noisy) {
    auto scene = std::make_unique<CDensityScene>();
    MapModel& model = scene->m_Model[0];
    DensityMap& map = model.m_Map;
    model.m_bLoaded = 1;
    scene->m_bMapLoaded = 1;
    map.m_iMapType = 0;
    map.m_iNx = map.m_iNy = map.m_iNz = kN;
    for (int a = 0; a < 3; ++a) {
        map.m_fAxis[a][0] = -15.0f;
        map.m_fAxis[a][1] = 0.2f;
    }
    const float ortho[9] = {30, 0, 0, 0, 30, 0, 0, 0, 30};
    std::copy_n(ortho, 9, map.m_fOrtho);
    std::mt19937 rng(1234);
    FillSmooth(map, rng);
    if (noisy) AddNoise(map, rng);
    ComputeMapStatistics(map);
    return scene;
}

}  // namespace vyr::bench
