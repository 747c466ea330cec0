// A picture for print, headless: the lidocaine/menthol map drawn at
// 5000 x 5000 with 4 samples and lines scaled to the picture's size, read
// back into memory. Reports the samples granted, the drawing time and the
// peak resident memory of the process (map, contours, framebuffers and the
// picture). One iteration is a few seconds on llvmpipe.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "cli/headless_render.h"
#include "model/scene.h"
#include "peak_memory.h"
#include "reading/map_readers.h"
#include "view/camera.h"

namespace {

const char* const kMap = VYR_EXAMPLES_DIR "/lidocaine_menthol_rho_64x60x68.fou";

void BM_HeadlessPicture(benchmark::State& state) {
    auto scene = std::make_unique<vyr::CDensityScene>();
    const vyr::ReadResult read = vyr::ReadMapFile(*scene, kMap, 0);
    if (!read.ok) {
        state.SkipWithError(read.error.c_str());
        return;
    }
    const int size = static_cast<int>(state.range(0));
    vyr::ViewState view;
    const float turn[3] = {25.0f, -35.0f, 0.0f};
    vyr::ApplyScreenRotation(view, turn);
    view.m_iWidth = size;
    view.m_iHeight = size;
    vyr::PictureOptions options;
    options.samples = static_cast<int>(state.range(1));
    options.scaled = true;
    int granted = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        vyr::RgbImage image;
        const std::string error = vyr::RenderHeadless(*scene, view, &image, options, &granted);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(image.rgb.data());
    }
    state.counters["samples"] = granted;
    state.counters["draw_s"] = seconds / static_cast<double>(state.iterations());
    state.counters["peak_MB"] = vyr::bench::PeakMB();
}
BENCHMARK(BM_HeadlessPicture)
    ->Args({5000, 4})
    ->ArgNames({"size", "samples"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
