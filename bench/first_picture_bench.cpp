// The first picture of a 150^3 map: `vyr --output big.png --size 1024x768
// --timing --frames 20 --moving` of the real-structure map (structure_map.h,
// written as a FOU file of about 32 MB). Reports the stages the program
// itself prints (read, derive, contours, upload, draw, write, total), the
// rest and moving frame medians, and the whole process's time (process_s,
// the 20 frames more included).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "bench_folder.h"
#include "cli/run_program.h"
#include "structure_map.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const vyr::bench::TempFolder folder("vyr_first_picture");
    return folder.path();
}

// The map as a FOU file: box matrix, cell, axes, sizes, then per section
// k the nx * ny values (j fastest), as the FOU reader reads them.
fs::path WriteStructureFou() {
    const fs::path path = Folder() / "structure150.fou";
    if (fs::exists(path)) return path;
    auto scene = vyr::bench::MakeStructureScene(VYR_EXAMPLES_DIR);
    const vyr::DensityMap& map = scene->m_Model[0].m_Map;
    const int n = map.m_iNx;
    const double s = vyr::bench::kStructureSpacing, edge = (n - 1) * s;
    std::FILE* f = std::fopen(path.c_str(), "w");
    std::fprintf(f, "quartz Gaussian atoms, benchmark map\n%d x %d x %d\n", n, n, n);
    const double box[9] = {edge, 0, 0, 0, edge, 0, 0, 0, edge};
    for (double v : box) std::fprintf(f, "%.8f\n", v);
    std::fprintf(f, "0.0\n0.0\n0.0\ncell\n%.5f\n%.5f\n%.5f\n90\n90\n90\naxes\n", edge, edge, edge);
    for (int a = 0; a < 3; ++a) std::fprintf(f, "0.0\n%.6f\n%d.0\n%.6f\n", s, n, edge);
    std::fprintf(f, "sizes\n%d\n%d\n%d\n", n, n, n);
    for (int k = 0; k < n; ++k) {
        std::fprintf(f, "section %d of %d\nz = %.6f\n", k + 1, n, k * s);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) std::fprintf(f, "%.6g\n", map.m_fGrid[i][j][k]);
    }
    std::fprintf(f, "atoms\n0\n14\n");
    std::fclose(f);
    return path;
}

// `vyr --output big.png --size 1024x768 --timing` as a user runs it: the real
// program in its own process, timed from its start to its exit.
void BM_FirstPicture150(benchmark::State& state) {
    const fs::path map = WriteStructureFou();
    const std::string png = (Folder() / "big.png").string();
    const std::vector<std::string> args = {"--output", png,         "--size",   "1024x768",
                                           "--centre", "--timing",  "--frames", "20",
                                           "--moving", map.string()};
    nlohmann::json sum = nlohmann::json::object();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const vyr::test::ProgramRun run = vyr::test::RunVyr(args);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (run.status != 0) {
            state.SkipWithError(run.err.c_str());
            return;
        }
        const nlohmann::json j = nlohmann::json::parse(run.err);
        for (const auto& [key, value] : j.items())
            sum[key] = sum.value(key, 0.0) + value.get<double>();
    }
    const double runs = static_cast<double>(state.iterations());
    for (const auto& [key, value] : sum.items()) state.counters[key] = value.get<double>() / runs;
    state.counters["process_s"] = seconds / runs;
}
BENCHMARK(BM_FirstPicture150)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
