// Full contour rebuild of a 150^3 FOU map: three directions plus the 2D map,
// three levels, points converted to Cartesian and stored. Two synthetic maps:
// a smooth one (a sum of Gaussian "atoms", about 160,000 segments at its lowest
// level) and the same map with normal noise added (about 1.2 million: the
// lowest default level then lies near the top of the noise).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>

#include "contour/tracer.h"
#include "model/scene.h"

namespace {

using vyr::CDensityScene;
using vyr::DensityMap;
using vyr::MAXGRID;

constexpr int kN = MAXGRID;
constexpr int kAtoms = 200;
constexpr double kSigma = 2.5;  // grid steps
constexpr double kNoise =
    0.0251;  // standard deviation of the added noise (an atom peaks at 0.6 to 1.4)

// Sum of kAtoms Gaussians at random grid positions, each evaluated in a box of
// +-4 sigma as a product of three 1D factors.
void FillSmooth(DensityMap& map, std::mt19937& rng) {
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

void AddNoise(DensityMap& map, std::mt19937& rng) {
    std::normal_distribution<double> noise(0, kNoise);
    for (int i = 0; i < kN; ++i)
        for (int j = 0; j < kN; ++j)
            for (int k = 0; k < kN; ++k) map.m_fGrid[i][j][k] += static_cast<float>(noise(rng));
}

// A loaded primary FOU map with the default levels (10, 40 and 70 % of the range).
std::unique_ptr<CDensityScene> MakeScene(bool noisy) {
    auto scene = std::make_unique<CDensityScene>();
    vyr::MapModel& model = scene->m_Model[0];
    DensityMap& map = model.m_Map;
    model.m_bLoaded = 1;
    scene->m_bMapLoaded = 1;
    map.m_iMapType = 0;
    map.m_iNx = map.m_iNy = map.m_iNz = kN;
    for (int a = 0; a < 3; ++a) {
        map.m_fAxis[a][0] = -15.0f;
        map.m_fAxis[a][1] = 0.2f;
    }
    std::mt19937 rng(1234);
    FillSmooth(map, rng);
    if (noisy) AddNoise(map, rng);
    const float* g = &map.m_fGrid[0][0][0];
    const auto [mn, mx] = std::minmax_element(g, g + kN * kN * kN);
    const double d = double(*mx) - double(*mn);
    const double fractions[3] = {0.1, 0.4, 0.7};
    for (int l = 0; l < 3; ++l) {
        map.m_fLevel[l] = static_cast<float>(*mn + fractions[l] * d);
        map.m_bLevelVisible[l] = 1;
    }
    map.m_i2DMapHeight = kN / 2;
    map.m_b2DMapShown = 1;
    return scene;
}

void Rebuild(benchmark::State& state, bool noisy) {
    static std::unique_ptr<CDensityScene> scenes[2];
    std::unique_ptr<CDensityScene>& scene = scenes[noisy];
    if (!scene) scene = MakeScene(noisy);
    if (vyr::BuildContours(*scene).overflow) state.SkipWithError("store overflow");
    for (auto _ : state) {
        vyr::BuildResult r = vyr::BuildContours(*scene);
        benchmark::DoNotOptimize(r);
    }
    const auto& set3 = scene->m_Contours.m_contours3D[0];
    const auto& set2 = scene->m_Contours.m_contours2D[0];
    for (int l = 0; l < 3; ++l) {
        char name[16];
        std::snprintf(name, sizeof name, "3d_L%d", l + 1);
        state.counters[name] = set3.m_iNcontourlines[l];
        std::snprintf(name, sizeof name, "2d_L%d", l + 1);
        state.counters[name] = set2.m_iNcontourlines[l];
    }
}

void BM_RebuildSmooth150(benchmark::State& state) {
    Rebuild(state, false);
}
void BM_RebuildNoisy150(benchmark::State& state) {
    Rebuild(state, true);
}

BENCHMARK(BM_RebuildSmooth150)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_RebuildNoisy150)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
