// The window's first picture of a 150^3 map: the real program, `vyr --timing
// structure150.fou`, started afresh for every run; the time from the start
// to the line of JSON it prints once its first picture is on the screen, and
// the stages it reports (load, startup, read, show, contours, upload, draw,
// total). Argument 1 runs the program as it starts itself (with glibc's
// malloc on transparent huge pages where the kernel offers them, large blocks
// on the heap), 0 with small pages and glibc's starting mmap threshold
// (GLIBC_TUNABLES=glibc.malloc.hugetlb=0:glibc.malloc.mmap_threshold=131072). Needs a
// display: run under xvfb-run (the window is the main window's default size).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "structure_fou.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path& Folder() {
    static const vyr::bench::TempFolder folder("vyr_window_first_picture");
    return folder.path();
}

struct WindowRun {
    std::string json;   // the program's line, "" when it failed
    std::string error;  // why it failed
    double ms = 0;      // from the start of the program to its line
};

// The environment of the program: this one's, settings in the benchmark's
// folder, the huge-page tunable as asked.
std::vector<std::string> ChildEnvironment(bool hugePages) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("GLIBC_TUNABLES=", 0) == 0 || entry.rfind("XDG_CONFIG_HOME=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back("XDG_CONFIG_HOME=" + (Folder() / "config").string());
    if (!hugePages)
        env.push_back("GLIBC_TUNABLES=glibc.malloc.hugetlb=0:glibc.malloc.mmap_threshold=131072");
    return env;
}

WindowRun RunWindow(const fs::path& map, bool hugePages) {
    WindowRun run;
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return {"", "no pipe", 0};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    std::vector<std::string> args = {VYR_BINARY, "--timing", map.string()};
    std::vector<std::string> env = ChildEnvironment(hugePages);
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    for (std::string& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    const int spawned = posix_spawn(&pid, VYR_BINARY, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return {"", std::string("cannot start ") + VYR_BINARY + ": " + std::strerror(spawned), 0};
    }
    // Its line of JSON, after whatever else Qt says on standard error.
    std::string text;
    const auto lineEnd = [&text] {
        const std::size_t open = text[0] == '{' ? 0 : text.find("\n{");
        return open == std::string::npos ? open : text.find('\n', open + 1);
    };
    while (text.empty() || lineEnd() == std::string::npos) {
        pollfd wait{pipeEnds[0], POLLIN, 0};
        if (poll(&wait, 1, 30000) <= 0) break;
        char buffer[4096];
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    run.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    close(pipeEnds[0]);
    if (text.empty() || lineEnd() == std::string::npos) {
        run.error = "no timing line from vyr: " + text;
        return run;
    }
    const std::size_t end = lineEnd();
    run.json = text.substr(0, end);
    run.json.erase(0, run.json.rfind('{'));
    return run;
}

void BM_WindowFirstPicture150(benchmark::State& state) {
    const fs::path map = vyr::bench::WriteStructureFou(Folder(), VYR_EXAMPLES_DIR);
    const bool hugePages = state.range(0) != 0;
    const WindowRun warm = RunWindow(map, hugePages);  // the file and the libraries cached
    if (!warm.error.empty()) {
        state.SkipWithError(warm.error.c_str());
        return;
    }
    std::map<std::string, double> sum;
    double wall = 0;
    for (auto _ : state) {
        const WindowRun run = RunWindow(map, hugePages);
        if (!run.error.empty()) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        wall += run.ms;
        const nlohmann::json stages = nlohmann::json::parse(run.json);
        for (const auto& [key, value] : stages.items()) sum[key] += value.get<double>();
    }
    const double runs = static_cast<double>(state.iterations());
    for (const auto& [key, value] : sum) state.counters[key] = value / runs;
    state.counters["spawn_to_line"] = wall / runs;
}
BENCHMARK(BM_WindowFirstPicture150)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

}  // namespace
