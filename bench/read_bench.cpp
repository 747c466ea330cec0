// Reading a full 150 x 150 x 150 FOU map (about 32 MB, 3.4 million lines) with
// its derivations, and the same for GRD. Reports MB/s and the resident memory.
#include <benchmark/benchmark.h>
#include <fast_float/fast_float.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "model/scene.h"
#include "reading/map_readers.h"
#include "structure/element_table.h"

namespace {

namespace fs = std::filesystem;

// A function-local static, so the folder is made on first use and shared by every benchmark here;
// the maps written into it are reused by later runs in the same process.
const fs::path& Folder() {
    static const vyr::bench::TempFolder folder("vyr_read_bench");
    return folder.path();
}

// A density-like value: Gaussian atoms on a smooth background, written %.6g.
float Density(int i, int j, int k) {
    // The grid step of 0.2 matches the axis step written into the FOU header, so `x`, `y` and `z`
    // are the point's coordinates.
    const double x = i * 0.2, y = j * 0.2, z = k * 0.2;
    double v = 0.05 * std::sin(x * 1.3) * std::cos(y * 0.7 + z * 0.4);
    for (int a = 0; a < 8; ++a) {
        // Atom `a` sits at (3.5 (a%3+1), 4.0 (a%5+1), 2.5 (a+1)); atom 0, for example, is at (3.5,
        // 4.0, 2.5).
        const double dx = x - 3.5 * (a % 3 + 1), dy = y - 4.0 * (a % 5 + 1), dz = z - 2.5 * (a + 1);
        v += 8.0 * std::exp(-(dx * dx + dy * dy + dz * dz) * 3.0);
    }
    return static_cast<float>(v);
}

fs::path WriteFou150() {
    const fs::path path = Folder() / "map150.fou";
    // An existing file is returned as it is, so a change to Density or to the layout below takes
    // effect only once the old file has been removed.
    if (fs::exists(path)) return path;
    std::FILE* f = std::fopen(path.c_str(), "w");
    const int n = 150;
    std::fprintf(f, "benchmark map\n150 x 150 x 150\n");
    // A 30 Angstrom cube: the 150 points of step 0.2 span 0 to 29.8, which are the last two
    // numbers of each axis line.
    const double ortho[9] = {30, 0, 0, 0, 30, 0, 0, 0, 30};
    for (double v : ortho) std::fprintf(f, "%.8f\n", v);
    std::fprintf(f, "0.0\n0.0\n0.0\ncell\n30\n30\n30\n90\n90\n90\naxes\n");
    for (int a = 0; a < 3; ++a) std::fprintf(f, "0.0\n0.2\n150.0\n29.8\n");
    std::fprintf(f, "sizes\n%d\n%d\n%d\n", n, n, n);
    // Sections in z come outermost, then i, then j fastest: 150^3 = 3,375,000 value lines.
    for (int k = 0; k < n; ++k) {
        std::fprintf(f, "section %d of %d\nz = %.6f\n", k + 1, n, k * 0.2);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) std::fprintf(f, "%.6g\n", Density(i, j, k));
    }
    std::fprintf(f, "atoms\n100\n14\n");
    // A fixed seed, so the atoms' fractional positions, and with them the file's size, are the
    // same on every run.
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> frac(0, 1);
    for (int a = 0; a < 100; ++a) {
        // When `a` is a multiple of 3 the symbol is "O ", otherwise "C "; all atoms are labelled C
        // with their number.
        std::fprintf(f, "%s\n6\n1.0000\nC%d\n", a % 3 ? "C " : "O ", a + 1);
        for (int c = 0; c < 3; ++c) std::fprintf(f, "%.6f\n", frac(rng));
        std::fprintf(f, "0.010000\n0\n0\n0\n0\n0\n0\n");
    }
    std::fclose(f);
    return path;
}

fs::path WriteGrd150() {
    const fs::path path = Folder() / "map150.grd";
    if (fs::exists(path)) return path;
    std::FILE* f = std::fopen(path.c_str(), "w");
    // The GRD cell has a gamma of 120 degrees, unlike the FOU cube, and its values come with k
    // fastest, one per line.
    std::fprintf(f, "benchmark map\n%10.5f%10.5f%10.5f%10.4f%10.4f%10.4f\n150 150 150\n", 30.0,
                 30.0, 30.0, 90.0, 90.0, 120.0);
    for (int i = 0; i < 150; ++i)
        for (int j = 0; j < 150; ++j)
            for (int k = 0; k < 150; ++k) std::fprintf(f, "% .5E\n", Density(i, j, k));
    std::fclose(f);
    return path;
}

// VmRSS is the current resident size in kB, whereas PeakMB reads the high-water mark VmHWM.
double ResidentMB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

// CPU time of this thread alone, so time spent waiting on the disk or on other processes is left
// out.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// Resident memory of a scene: made, after one read of the 150^3 map, after a
// second read (into the other grid block), and of a second scene made after
// the first was destroyed. Runs first, once, so the figures are a fresh process's.
void BM_ResidentMemory(benchmark::State& state) {
    const fs::path path = WriteFou150();
    for (auto _ : state) {
        const double start = ResidentMB();
        {
            auto scene = std::make_unique<vyr::CDensityScene>();
            const double made = ResidentMB();
            vyr::ReadMapFile(*scene, path.string(), 0);
            const double first = ResidentMB();
            vyr::ReadMapFile(*scene, path.string(), 0);
            const double second = ResidentMB();
            state.counters["MB_scene_made"] = made - start;
            state.counters["MB_after_read"] = first - start;
            state.counters["MB_after_2nd_read"] = second - start;
        }
        const double gone = ResidentMB();
        auto again = std::make_unique<vyr::CDensityScene>();
        state.counters["MB_next_scene_made"] = ResidentMB() - gone;
    }
}

void ReadMap(benchmark::State& state, const fs::path& path) {
    auto scene = std::make_unique<vyr::CDensityScene>();
    // The element table is read once, outside the timed loop; every iteration then rereads the map
    // into the same scene.
    vyr::ReadDefaultElementTable(*scene);
    double readMs = 0, deriveMs = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        const double cpu0 = ThreadCpuSeconds();
        const vyr::ReadResult r = vyr::ReadMapFile(*scene, path.string(), 0);
        // CPU time is taken around the read alone, so a failed read still adds its time before the
        // skip.
        cpuSeconds += ThreadCpuSeconds() - cpu0;
        if (!r.ok) state.SkipWithError(r.error.c_str());
        readMs += r.readMs;
        deriveMs += r.deriveMs;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(path)));
    // Throughput by the thread's own CPU time, for a machine shared with other work.
    state.counters["MB_per_cpu_s"] =
        static_cast<double>(state.iterations() * fs::file_size(path)) / 1e6 / cpuSeconds;
    // The reader's own read and derive timings, averaged per iteration, split the wall time into
    // parsing and derivation.
    state.counters["read_ms"] = readMs / static_cast<double>(state.iterations());
    state.counters["derive_ms"] = deriveMs / static_cast<double>(state.iterations());
}

void BM_ReadFou150(benchmark::State& state) {
    ReadMap(state, WriteFou150());
}
void BM_ReadGrd150(benchmark::State& state) {
    ReadMap(state, WriteGrd150());
}

// For reference: the file in memory, lines found with memchr and converted by
// fast_float, nothing stored.
void BM_FastFloatLinesReference(benchmark::State& state) {
    const fs::path path = WriteFou150();
    std::ifstream in(path, std::ios::binary);
    std::vector<char> data(fs::file_size(path));
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    for (auto _ : state) {
        double sum = 0;
        const char* p = data.data();
        const char* end = p + data.size();
        while (p < end) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', end - p));
            // A last line without a newline is read up to `end`, and `p` then moves past `end`,
            // which ends the loop.
            if (nl == nullptr) nl = end;
            float v = 0;
            // The result is ignored: on a header line such as "cell", from_chars leaves `v` at 0
            // and the sum is unchanged.
            fast_float::from_chars(p, nl, v);
            sum += v;
            p = nl + 1;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}

// Registered first so that it runs first; the read benchmarks use wall-clock time because the read
// includes file I/O.
BENCHMARK(BM_ResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFou150)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_ReadGrd150)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FastFloatLinesReference)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
