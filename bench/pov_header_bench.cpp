// Writing a POV-Ray file whose header is 128 MB: the header is copied in
// pieces, so the peak resident memory grows by a small fixed amount, not by
// the header's size. Reports MB/s and the peak growth.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "export/pov_writer.h"
#include "model/scene.h"
#include "peak_memory.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kHeaderBytes = std::size_t{128} << 20;

using vyr::bench::PeakMB;
using vyr::bench::ResetPeak;

void BM_PovHeaderCopy(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("vyr_pov_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string header = (dir / "head.def").string(), out = (dir / "out.pov").string();
    {
        std::ofstream h(header, std::ios::binary);
        const std::string line = "#declare cylRadius = 0.02; // " + std::string(90, '-') + "\r\n";
        for (std::size_t n = 0; n < kHeaderBytes; n += line.size()) h << line;
        h << "//END OF FILE\r\n";
    }
    auto scene = std::make_unique<vyr::CDensityScene>();
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double growth = 0;
    for (auto _ : state) {
        ResetPeak();
        const double before = PeakMB();
        const vyr::Result r = vyr::WritePovScene(*scene, identity, header, out);
        if (!r.ok) state.SkipWithError(r.error.c_str());
        growth = std::max(growth, PeakMB() - before);
    }
    state.counters["MB_peak_growth"] = growth;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kHeaderBytes));
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_PovHeaderCopy)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
