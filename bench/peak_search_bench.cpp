// Peak search of a 150^3 FOU map at the default threshold (mean + 3 sigma):
// the smooth synthetic map (200 Gaussian atoms) and the same map with noise,
// whose extra local maxima above the threshold all need fitting and sorting out.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "structure/peak_search.h"
#include "synthetic_map.h"

namespace {

void Search(benchmark::State& state, bool noisy) {
    static std::unique_ptr<vyr::CDensityScene> scenes[2];
    std::unique_ptr<vyr::CDensityScene>& scene = scenes[noisy];
    if (!scene) scene = vyr::bench::MakeSyntheticScene(noisy);
    const vyr::MapModel& model = scene->m_Model[0];
    const vyr::PeakSearchSettings settings = vyr::DefaultPeakSearch(model.m_Map);
    std::size_t found = 0;
    for (auto _ : state) {
        std::vector<vyr::FoundPeak> peaks = vyr::FindPeaks(model, settings);
        found = peaks.size();
        benchmark::DoNotOptimize(peaks);
    }
    state.counters["peaks"] = static_cast<double>(found);
}

void BM_FindPeaksSmooth150(benchmark::State& state) {
    Search(state, false);
}
void BM_FindPeaksNoisy150(benchmark::State& state) {
    Search(state, true);
}

BENCHMARK(BM_FindPeaksSmooth150)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FindPeaksNoisy150)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
