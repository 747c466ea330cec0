// "Save BMP" after its dialogs, end to end (what ExportPicture does): the
// largest example map drawn off-screen at 5000 x 5000 in a fresh context
// (contours retraced there) with the window's picture options (4 samples,
// lines scaled against a 640 x 480 window), read back and written as a BMP
// file. Needs a display: run under xvfb-run. Reports the peak resident memory
// of the process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/export_offscreen.h"
#include "export/picture_file.h"
#include "model/scene.h"
#include "qt_benchmarks.h"
#include "reading/map_readers.h"
#include "view/camera.h"

namespace {

const char* const kLargest = VYR_EXAMPLES_DIR "/lidocaine_menthol_omit_O7_N32_64x60x68.fou";

void BM_SaveBmp5000(benchmark::State& state) {
    auto scene = std::make_unique<vyr::CDensityScene>();
    const vyr::ReadResult read = vyr::ReadMapFile(*scene, kLargest, 0);
    if (!read.ok) {
        state.SkipWithError(read.error.c_str());
        return;
    }
    vyr::ViewState view;
    const float turn[3] = {25.0f, -35.0f, 0.0f};
    vyr::ApplyScreenRotation(view, turn);
    QTemporaryDir dir;
    const std::string path = dir.filePath("big.bmp").toStdString();
    const int size = static_cast<int>(state.range(0));
    double drawSeconds = 0, writeSeconds = 0;
    for (auto _ : state) {
        // The two halves of ExportPicture, timed apart.
        const auto start = std::chrono::steady_clock::now();
        vyr::RgbImage image;
        const vyr::OffscreenResult drawn = vyr::RenderOffscreen(
            *scene, view, size, size, vyr::WindowPictureOptions(640, 480), &image);
        const auto mid = std::chrono::steady_clock::now();
        const std::string written = vyr::WritePictureFile(path, image).error;
        const auto end = std::chrono::steady_clock::now();
        if (!drawn.error.empty() || !written.empty()) {
            state.SkipWithError((drawn.error + written).c_str());
            return;
        }
        drawSeconds += std::chrono::duration<double>(mid - start).count();
        writeSeconds += std::chrono::duration<double>(end - mid).count();
    }
    state.counters["draw_s"] = drawSeconds / static_cast<double>(state.iterations());
    state.counters["write_s"] = writeSeconds / static_cast<double>(state.iterations());
    state.counters["file_MB"] =
        static_cast<double>(QFile(QString::fromStdString(path)).size()) / 1e6;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_RSS_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_SaveBmp5000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return vyr::bench::RunQtBenchmarks(argc, argv);
}
