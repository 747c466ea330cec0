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
#include "structure_fou.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const vyr::bench::TempFolder folder("vyr_first_picture");
    return folder.path();
}

// `vyr --output big.png --size 1024x768 --timing` as a user runs it: the real
// program in its own process, timed from its start to its exit.
void BM_FirstPicture150(benchmark::State& state) {
    const fs::path map = vyr::bench::WriteStructureFou(Folder(), VYR_EXAMPLES_DIR);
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
