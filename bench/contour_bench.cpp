// Full contour rebuild of a 150^3 FOU map: three directions plus the 2D map,
// three levels, points converted to Cartesian and stored. Two synthetic maps:
// a smooth one (a sum of Gaussian "atoms", about 160,000 segments at its lowest
// level) and the same map with normal noise added (about 1.2 million: the
// lowest default level then lies near the top of the noise).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "contour/tracer.h"
#include "synthetic_map.h"

namespace {

using vyr::CDensityScene;

// The synthetic map with the 2D map at the middle plane.
std::unique_ptr<CDensityScene> MakeScene(bool noisy) {
    auto scene = vyr::bench::MakeSyntheticScene(noisy);
    scene->m_Model[0].m_Map.m_i2DMapHeight = vyr::bench::kN / 2;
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
