// Every command-line seed of the fuzz corpus and every command line the
// fuzzer found a fault with (tests/fuzz/regressions/command_line), parsed as
// the viewer's call and as a headless call: no exception, a refused call says
// why, an accepted call stays within the options' limits. A file holds the
// arguments separated by NUL bytes, as the fuzz target reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/options.h"
#include "command_line/viewer_args.h"
#include "model/capacities.h"
#include "run_program.h"

namespace vyr::cli {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> CommandLineFiles() {
    const fs::path root = fs::path(VYR_FUZZ_DIR);
    std::vector<fs::path> files;
    for (const char* kind : {"corpus", "regressions"}) {
        const fs::path dir = root / kind / "command_line";
        if (!fs::is_directory(dir)) continue;
        for (const fs::directory_entry& e : fs::directory_iterator(dir))
            if (e.is_regular_file()) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> SplitAtNul(const std::string& bytes) {
    std::vector<std::string> args;
    std::string arg;
    for (char c : bytes) {
        if (c == '\0') {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += c;
        }
    }
    if (!arg.empty()) args.push_back(arg);
    return args;
}

bool Finite(const Triple& t) {
    return std::isfinite(t[0]) && std::isfinite(t[1]) && std::isfinite(t[2]);
}

TEST(FuzzCommandLine, AsTheViewerCall) {
    const std::vector<fs::path> files = CommandLineFiles();
    ASSERT_FALSE(files.empty()) << "no fuzz corpus found";
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        ViewerArgs v;
        ASSERT_NO_THROW(v = ParseViewerArgs(SplitAtNul(test::ReadWholeFile(file))));
        if (!v.ok) {
            EXPECT_FALSE(v.error.empty());
            continue;
        }
        EXPECT_GE(v.stereoMode, 0);
        EXPECT_LE(v.stereoMode, 3);
        EXPECT_LE(v.files.size(), 2u);
    }
}

TEST(FuzzCommandLine, AsAHeadlessCall) {
    const std::vector<fs::path> files = CommandLineFiles();
    ASSERT_FALSE(files.empty()) << "no fuzz corpus found";
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        ParsedOptions p;
        ASSERT_NO_THROW(p = ParseHeadlessOptions(SplitAtNul(test::ReadWholeFile(file))));
        if (!p.ok) {
            EXPECT_FALSE(p.error.empty());
            continue;
        }
        const HeadlessOptions& o = p.options;
        if (o.mode == HeadlessMode::kHelp || o.mode == HeadlessMode::kVersion) continue;
        EXPECT_GE(o.files.size(), 1u);
        EXPECT_LE(o.files.size(), 2u);
        EXPECT_TRUE(o.width >= 1 && o.width <= 5000 && o.heightPx >= 1 && o.heightPx <= 5000)
            << o.width << "x" << o.heightPx;
        EXPECT_TRUE(std::isfinite(o.zoom) && o.zoom > 0) << o.zoom;
        for (const auto* t : {&o.levels, &o.levels2, &o.rotate}) EXPECT_TRUE(!*t || Finite(**t));
        for (const Triple& t : o.peaks) EXPECT_TRUE(Finite(t));
    }
}

// The fuzzer's 60,000 --peak options took over a second to parse: a call longer
// than a full peak list needs is refused at once; a full peak list still parses.
TEST(FuzzCommandLine, RefusesMoreArgumentsThanAFullPeakListNeeds) {
    std::vector<std::string> args = {"--peaks", "p.dat"};
    for (int n = 0; n < MAXATOMS; ++n) {
        args.push_back("--peak");
        args.push_back("1,2,3");
    }
    args.push_back("a.fou");
    const ParsedOptions full = ParseHeadlessOptions(args);
    ASSERT_TRUE(full.ok) << full.error;
    EXPECT_EQ(full.options.peaks.size(), static_cast<std::size_t>(MAXATOMS));

    args.resize(2 * MAXATOMS + 65, "a.fou");
    const ParsedOptions tooLong = ParseHeadlessOptions(args);
    EXPECT_FALSE(tooLong.ok);
    EXPECT_EQ(tooLong.error, "too many arguments: 10065 (at most 10064)");
}

}  // namespace
}  // namespace vyr::cli
