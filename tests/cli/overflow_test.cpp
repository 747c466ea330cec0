// A map whose contours pass the store's ceiling: the JSON is printed with what
// fit, the message goes to standard error, and the exit status is 3.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "run_program.h"

namespace vyr::test {
namespace {

// A 150^3 FOU map of +1 and -1 in a checkerboard, without atoms: at level 0
// every cell of every slice is a saddle with two segments, 3 x 150 x 149^2 x 2
// = 19,980,900 in all, past the ceiling of 16 million per level list.
std::string CheckerboardFou() {
    const int n = 150;
    std::string t = "checkerboard\nno atoms\n";
    t += "1.0\n0.0\n0.0\n0.0\n1.0\n0.0\n0.0\n0.0\n1.0\n";  // matrix
    t += "0.0\n0.0\n0.0\ncell\n150\n150\n150\n90\n90\n90\naxes\n";
    for (int a = 0; a < 3; ++a) t += "0.0\n1.0\n150\n149\n";
    t += "size\n150\n150\n150\n";
    t.reserve(t.size() + 3u * n * n * n + 40 * n);
    for (int k = 0; k < n; ++k) {
        t += "section\nz\n";
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) t += (i + j + k) % 2 == 0 ? "1\n" : "-1\n";
    }
    return t;
}

TEST(Overflow, InfoPrintsWhatFitAndExitsWithThree) {
    TempDir dir;
    const std::string path = (dir / "checkerboard.fou").string();
    std::ofstream(path, std::ios::binary) << CheckerboardFou();
    // Only the first level crosses the values, so only its lists fill up.
    const ProgramRun run = RunVyr({"--info", "--levels", "0,5,6", path});
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_THAT(run.err, testing::StartsWith("vyr: "));
    EXPECT_THAT(run.err, testing::HasSubstr("MAXCONTOURLINES"));
    const nlohmann::json m = nlohmann::json::parse(run.out)["maps"][0];
    const unsigned kept = m["contours3d"][0].get<unsigned>();
    EXPECT_LE(kept, 16'000'000u);
    EXPECT_GE(kept, 15'999'990u);  // the list kept what fits
    EXPECT_EQ(m["contours3d"][1], 0);
    EXPECT_EQ(m["contours2d"][0], 149 * 149 * 2);
}

}  // namespace
}  // namespace vyr::test
