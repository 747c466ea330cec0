// A 1024 x 768 picture of a 150^3 map (the synthetic map of the other
// benchmarks, default-like levels) drawn twice through RenderToImage, as the
// window's Save Image or --output would: the first traces the contour store,
// the second only uploads it. The counters give the traces per picture and
// both times.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "model/scene.h"
#include "render/egl_context.h"
#include "render/render_to_image.h"
#include "synthetic_map.h"

namespace vyr {
namespace {

constexpr int kWidth = 1024, kHeight = 768;

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// One iteration: a scene fresh from reading (store out of date), two pictures.
void TwoPictures(benchmark::State& state) {
    EglContext context;
    const std::string error = context.Open(kWidth, kHeight);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    ViewState view;
    view.m_iWidth = kWidth;
    view.m_iHeight = kHeight;
    double first = 0, second = 0, traces[2] = {0, 0}, segments = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CDensityScene> scene = bench::MakeSyntheticScene(false);
        state.ResumeTiming();
        for (int picture = 0; picture < 2; ++picture) {
            const std::uint64_t before = scene->m_Contours.m_generation;
            const auto start = std::chrono::steady_clock::now();
            RgbImage image;
            const ImageResult r = RenderToImage(*scene, view, kWidth, kHeight, &image);
            const double took = Seconds(std::chrono::steady_clock::now() - start);
            if (!r.error.empty()) state.SkipWithError(r.error.c_str());
            (picture == 0 ? first : second) += took;
            traces[picture] += static_cast<double>(scene->m_Contours.m_generation - before);
        }
        segments = 0;
        for (const ContourSet& set : scene->m_Contours.m_contours3D)
            for (std::uint32_t n : set.m_iNcontourlines) segments += n;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["traces_first"] = traces[0] / n;
    state.counters["traces_second"] = traces[1] / n;
    state.counters["first_ms"] = 1000 * first / n;
    state.counters["second_ms"] = 1000 * second / n;
    state.counters["segments"] = segments;
}

BENCHMARK(TwoPictures)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vyr
