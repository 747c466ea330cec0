// PNG encoding of a drawn picture of the largest example map, as
// `vyr --output picture.png` writes it (the drawing itself is not timed).
#include <benchmark/benchmark.h>

#include <memory>

#include "cli/headless_render.h"
#include "cli/options.h"
#include "cli/scene_loader.h"
#include "export/png_format.h"
#include "model/scene.h"
#include "view/view_state.h"

namespace {

// Keeps one drawn picture and redraws only when the side changes, so the Arg(640), Arg(2000) and
// Arg(5000) runs each draw once. If loading fails, the fresh image is returned undrawn, and
// BM_EncodePng skips when its width does not match.
const vyr::RgbImage& Picture(int side) {
    static std::unique_ptr<vyr::RgbImage> image;
    if (image && image->width == side) return *image;
    image = std::make_unique<vyr::RgbImage>();
    vyr::cli::HeadlessOptions options;
    options.files = {VYR_EXAMPLES_DIR "/lidocaine_menthol_omit_O7_N32_64x60x68.fou"};
    // Width and height both take `side`, so the picture is square and `side * side * 3` bytes of
    // RGB.
    options.width = options.heightPx = side;
    auto scene = std::make_unique<vyr::CDensityScene>();
    if (!vyr::cli::LoadScene(*scene, options).ok) return *image;
    const vyr::ViewState view = vyr::cli::MakeView(options, *scene);
    vyr::RenderHeadless(*scene, view, image.get());
    return *image;
}

void BM_EncodePng(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const vyr::RgbImage& image = Picture(side);
    if (image.width != side) {
        state.SkipWithError("the picture could not be drawn");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> png = vyr::EncodePng(side, side, image.rgb.data());
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    // Throughput is counted on the raw RGB input, not the PNG output: side 640 gives 640 * 640 * 3
    // = 1,228,800 bytes per iteration.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * side * side * 3);
    state.counters["png_bytes"] = static_cast<double>(bytes);
    // A BMP row is 24 bits per pixel rounded up to a multiple of 32 bits: side 2000 gives (48000 +
    // 31) / 32 * 4 = 6000 bytes.
    const std::int64_t rowBytes = (24 * static_cast<std::int64_t>(side) + 31) / 32 * 4;
    // The 54 bytes are the BMP file and info headers, so side 640 gives 54 + 1920 * 640 =
    // 1,228,854 bytes, for comparison with png_bytes.
    state.counters["bmp_bytes"] = static_cast<double>(54 + rowBytes * side);
}
BENCHMARK(BM_EncodePng)->Arg(640)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
