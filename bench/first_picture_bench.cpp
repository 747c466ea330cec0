// The first picture of a 150^3 map: `vyr --output big.png --size 1024x768
// --timing --frames 20 --moving` of the real-structure map (structure_map.h,
// written as a FOU file of about 32 MB), run in this process as the program
// runs it, one fresh scene per call. Reports the end-to-end time and the
// stages the program itself prints (read, derive, contours, upload, draw,
// write), and the rest and moving frame medians.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "bench_folder.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "structure_fou.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const vyr::bench::TempFolder folder("vyr_first_picture");
    return folder.path();
}

void BM_FirstPicture150(benchmark::State& state) {
    const fs::path map = vyr::bench::WriteStructureFou(Folder(), VYR_EXAMPLES_DIR);
    const std::string png = (Folder() / "big.png").string();
    const vyr::cli::ParsedOptions parsed =
        vyr::cli::ParseHeadlessOptions({"--output", png, "--size", "1024x768", "--centre",
                                        "--timing", "--frames", "20", "--moving", map.string()});
    if (!parsed.ok) {
        state.SkipWithError(parsed.error.c_str());
        return;
    }
    nlohmann::json sum = nlohmann::json::object();
    double seconds = 0;
    for (auto _ : state) {
        std::FILE* err = std::tmpfile();
        const auto start = std::chrono::steady_clock::now();
        const int status = vyr::cli::RunOutput(parsed.options, err);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::rewind(err);
        std::string text;
        for (int c; (c = std::fgetc(err)) != EOF;) text.push_back(static_cast<char>(c));
        std::fclose(err);
        if (status != 0) {
            state.SkipWithError(text.c_str());
            return;
        }
        const nlohmann::json j = nlohmann::json::parse(text);
        for (const auto& [key, value] : j.items())
            sum[key] = sum.value(key, 0.0) + value.get<double>();
    }
    const double runs = static_cast<double>(state.iterations());
    for (const auto& [key, value] : sum.items()) state.counters[key] = value.get<double>() / runs;
    state.counters["with_frames_s"] = seconds / runs;
}
BENCHMARK(BM_FirstPicture150)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
