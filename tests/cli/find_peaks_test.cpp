// `vyr --find-peaks`: the peak table as JSON and the peak files written with it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "run_program.h"

namespace vyr::test {
namespace {

using nlohmann::json;

// The helper puts --find-peaks before the arguments and expects exit status 0 with nothing on
// stderr. It then parses stdout as the JSON document.
json FindPeaks(const std::vector<std::string>& args) {
    std::vector<std::string> call{"--find-peaks"};
    call.insert(call.end(), args.begin(), args.end());
    const ProgramRun run = RunVyr(call);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return json::parse(run.out);
}

// getline drops the final newline, so text ending in "\n" gives no empty last line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Maxima come first in falling order of height. Minima come last, the deepest first.
TEST(FindPeaks, DifferenceMapTableOrderedWithMinimaLast) {
    const std::string map = Example("lidocaine_menthol_omit_O7_N32_64x60x68.fou");
    const json doc = FindPeaks({map});
    EXPECT_EQ(doc["map"], map);
    const double mean = doc["mean"], sigma = doc["sigma"];
    ASSERT_GT(sigma, 0);
    const json& peaks = doc["peaks"];
    ASSERT_GE(peaks.size(), 3u);
    bool inMinima = false;
    int minima = 0;
    for (std::size_t n = 0; n < peaks.size(); ++n) {
        const json& p = peaks[n];
        // Peak numbers start at 1.
        EXPECT_EQ(p["n"], n + 1);
        const double h = p["height"], s = p["sigma"];
        // Each peak's sigma is its height's distance from the mean in map sigmas. For example,
        // mean 0 and sigma 0.1 with height 0.35 give 3.5.
        EXPECT_NEAR(s, (h - mean) / sigma, 1e-6);
        const bool minimum = s < 0;
        // Once a minimum has appeared, no maximum may follow it.
        EXPECT_FALSE(inMinima && !minimum) << "maximum after a minimum at " << n + 1;
        inMinima = inMinima || minimum;
        minima += minimum;
        // Heights are compared only with a neighbour of the same sign, because the order restarts
        // where the minima begin.
        if (n > 0 && minimum == (double(peaks[n - 1]["sigma"]) < 0)) {
            const double previous = peaks[n - 1]["height"];
            EXPECT_GE(std::fabs(previous), std::fabs(h)) << n + 1;
        }
        // A nearest-atom label is one or two letters followed by digits, as in "O7" or "N32".
        EXPECT_TRUE(std::regex_match(p["nearest"]["label"].get<std::string>(),
                                     std::regex("[A-Z][a-z]?[0-9]+")));
        EXPECT_GE(p["nearest"]["distance"].get<double>(), 0);
        EXPECT_EQ(p["frac"].size(), 3u);
        EXPECT_EQ(p["cart"].size(), 3u);
    }
    // An omit map is a difference map, so it must yield at least one minimum.
    EXPECT_GT(minima, 0);

    // The default threshold is 3 sigma, as typed.
    EXPECT_EQ(FindPeaks({"--threshold", "3s", map}), doc);
    // The "=" form and a blank before the Greek sigma give the same document.
    EXPECT_EQ(FindPeaks({"--threshold=3 \u03c3", map}), doc);
    // --max keeps the head of the list.
    const json two = FindPeaks({"--max", "2", map});
    ASSERT_EQ(two["peaks"].size(), 2u);
    // The two rows equal the head of the default table, so --max truncates the list rather than
    // choosing other peaks.
    EXPECT_EQ(two["peaks"][0], peaks[0]);
    EXPECT_EQ(two["peaks"][1], peaks[1]);
    // A plain number is a map value: fewer, higher maxima; deeper minima.
    const json high = FindPeaks({"--threshold", "2.5", map});
    EXPECT_LT(high["peaks"].size(), peaks.size());
    ASSERT_GE(high["peaks"].size(), 1u);
    for (const json& p : high["peaks"]) {
        const double h = p["height"];
        // The bound for minima mirrors 2.5 about the mean. For example, a mean of 0.01 requires a
        // minimum at or below -2.48.
        EXPECT_TRUE(h >= 2.5 || h <= 2 * mean - 2.5) << h;
    }
}

TEST(FindPeaks, GrdCellHasNoAtomsAndPeaksInsideTheCell) {
    const json doc = FindPeaks({"--max", "40", Example("lidocaine_menthol_rho_31x49x80.grd")});
    ASSERT_EQ(doc["peaks"].size(), 40u);
    for (const json& p : doc["peaks"]) {
        // A .grd carries no atoms, so no peak has a nearest atom.
        EXPECT_TRUE(p["nearest"].is_null());
        EXPECT_GT(p["sigma"].get<double>(), 3.0);  // a density map: maxima only
        for (int a = 0; a < 3; ++a) {
            // Every fractional coordinate lies within the unit cell, 0 to 1.
            EXPECT_GE(p["frac"][a].get<double>(), 0.0);
            EXPECT_LE(p["frac"][a].get<double>(), 1.0);
        }
    }
}

TEST(FindPeaks, PeakFilesHoldTheTableByColumns) {
    TempDir dir;
    const std::string crystals = (dir / "peaks.dat").string();
    const std::string shelx = (dir / "peaks.res").string();
    const json doc = FindPeaks({"--max", "12", "--peaks", crystals, "--shelx", shelx,
                                Example("lidocaine_menthol_omit_O7_N32_64x60x68.fou")});
    const json& peaks = doc["peaks"];
    ASSERT_EQ(peaks.size(), 12u);

    const std::vector<std::string> dat = Lines(ReadWholeFile(crystals));
    // There are 12 peak rows plus the "#EDIT" header and the "END" trailer, 14 lines in all.
    ASSERT_EQ(dat.size(), 14u);
    EXPECT_EQ(dat.front(), "#EDIT");
    EXPECT_EQ(dat.back(), "END");
    const std::vector<std::string> res = Lines(ReadWholeFile(shelx));
    ASSERT_EQ(res.size(), 12u);
    for (int n = 0; n < 12; ++n) {
        const json& p = peaks[n];
        const std::string& line = dat[n + 1];
        // The X, Y and Z values sit in fixed 10-character fields starting at columns 14, 28 and
        // 42.
        ASSERT_EQ(line.size(), 53u) << line;
        EXPECT_EQ(line.substr(0, 14), "ATOM Q  1   X=");
        EXPECT_EQ(line.substr(24, 4), "  Y=");
        EXPECT_EQ(line.substr(38, 4), "  Z=");
        const std::size_t at[3] = {14, 28, 42};
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(std::stod(line.substr(at[a], 10)), p["frac"][a].get<double>(), 5e-7);

        const std::string& q = res[n];
        ASSERT_EQ(q.size(), 61u) << q;
        // Labels run Q1, Q2 and so on, padded to 4 characters (e.g. "Q7  "), then " 1".
        std::string label = std::string("Q").append(std::to_string(n + 1));
        label.resize(4, ' ');
        EXPECT_EQ(q.substr(0, 6), label + " 1");
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(std::stod(q.substr(6 + 10 * a, 10)), p["frac"][a].get<double>(), 5e-6);
        // Every row carries the same two constants, 11.00000 and 0.05. The height follows from
        // column 54 and is checked to within 0.005.
        EXPECT_EQ(q.substr(36, 18), "   11.00000   0.05");
        EXPECT_NEAR(std::stod(q.substr(54)), p["height"].get<double>(), 0.005);
    }
}

TEST(FindPeaks, UnwritablePeakFileFailsWithItsName) {
    TempDir dir;
    // The "no folder" directory is never created, so the file cannot be opened.
    const std::string path = (dir / "no folder" / "q.res").string();
    const ProgramRun run =
        RunVyr({"--find-peaks", "--shelx", path, Example("lidocaine_menthol_rho_64x60x68.fou")});
    // The failure exits with status 2, names the path after "vyr: ", and prints no JSON.
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, testing::StartsWith("vyr: " + path));
    EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace vyr::test
