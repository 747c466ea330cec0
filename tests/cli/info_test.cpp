// `vyr --info` run as a program on the example maps, checked against the
// independently computed figures beside each map.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "run_program.h"

namespace vyr::test {
namespace {

using nlohmann::json;

json FiguresOf(const std::string& map) {
    return json::parse(ReadWholeFile(Example(map) + ".json"));
}

json InfoJson(const std::vector<std::string>& args, ProgramRun* runOut = nullptr) {
    std::vector<std::string> all{"--info"};
    all.insert(all.end(), args.begin(), args.end());
    ProgramRun run = RunVyr(all);
    EXPECT_EQ(run.status, 0) << run.err;
    if (runOut != nullptr) *runOut = run;
    if (run.status != 0) return json();
    return json::parse(run.out);
}

std::vector<float> Floats(const json& a) {
    std::vector<float> v;
    for (const json& x : a) v.push_back(x.get<float>());
    return v;
}

std::string Printed(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

class InfoOnExample : public testing::TestWithParam<const char*> {};

TEST_P(InfoOnExample, MatchesTheIndependentFigures) {
    const std::string map = GetParam();
    const json fig = FiguresOf(map);
    ProgramRun run;
    const json info = InfoJson({Example(map)}, &run);
    ASSERT_EQ(info["maps"].size(), 1u);
    const json& m = info["maps"][0];
    EXPECT_EQ(m["model"], 0);
    EXPECT_EQ(m["file"], Example(map));
    EXPECT_EQ(m["format"], fig["format"]);
    EXPECT_EQ(m["size"], json::array({fig["nx"], fig["ny"], fig["nz"]}));
    // min, max and levels are float32 values: compared exactly, and printed so
    // that they read back to the same float.
    EXPECT_EQ(m["min"].get<float>(), fig["min"].get<float>());
    EXPECT_EQ(m["max"].get<float>(), fig["max"].get<float>());
    EXPECT_EQ(Floats(m["levels"]), Floats(fig["levels"]));
    for (const json& level : fig["levels"])
        EXPECT_NE(run.out.find(Printed(level.get<float>())), std::string::npos) << run.out;
    EXPECT_EQ(m["atoms"], fig.value("atoms", 0));
    if (fig.contains("bonds")) {
        EXPECT_EQ(m["bonds"], fig["bonds"]);
    }
    for (int l = 0; l < 3; ++l) {
        EXPECT_EQ(m["contours3d"][l], fig["segments"][l]["total_3d"]) << "level " << l;
        EXPECT_EQ(m["contours2d"][l], fig["segments"][l]["slice2d_k0"]) << "level " << l;
    }
    EXPECT_EQ(m["warnings"], json::array());
    EXPECT_FALSE(m.contains("timing_ms"));
    EXPECT_EQ(info["cell_corners"].size(), 8u);
}

INSTANTIATE_TEST_SUITE_P(Examples, InfoOnExample,
                         testing::Values("tiny_ijk_3x3x3.fou", "tiny_1to8_2x2x2.grd",
                                         "quartz_SiO2_rho_48x46x50.fou",
                                         "quartz_SiO2_rho_40x42x44.grd",
                                         "lidocaine_menthol_rho_64x60x68.fou",
                                         "lidocaine_menthol_omit_O7_N32_64x60x68.fou",
                                         "lidocaine_menthol_rho_31x49x80.grd"));

// The grid values of an example, read here by the files' layout alone: a GRD
// holds one value per line from line 4 on; a FOU gives nx, ny, nz on lines
// 36 to 38, then per section two text lines and nx * ny values.
std::vector<float> GridValuesOf(const std::string& map) {
    std::istringstream in(ReadWholeFile(Example(map)));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    auto value = [&](std::size_t index) { return std::strtof(lines.at(index).c_str(), nullptr); };
    std::vector<float> values;
    if (map.ends_with(".grd")) {
        for (std::size_t i = 3; i < lines.size(); ++i) values.push_back(value(i));
        return values;
    }
    const long nx = std::stol(lines.at(35)), ny = std::stol(lines.at(36)),
               nz = std::stol(lines.at(37));
    std::size_t at = 38;
    for (long k = 0; k < nz; ++k) {
        at += 2;
        for (long n = 0; n < nx * ny; ++n) values.push_back(value(at++));
    }
    return values;
}

TEST_P(InfoOnExample, MeanSigmaAndKindMatchTheGridReadHere) {
    const std::string map = GetParam();
    const std::vector<float> values = GridValuesOf(map);
    long double sum = 0;
    for (float v : values) sum += v;
    const long double mean = sum / values.size();
    long double squares = 0;
    for (float v : values) squares += (v - mean) * (v - mean);
    const double sigma = std::sqrt(static_cast<double>(squares / values.size()));

    const json m = InfoJson({Example(map)})["maps"][0];
    EXPECT_NEAR(m["mean"].get<double>(), static_cast<double>(mean), 1e-8 * sigma);
    EXPECT_NEAR(m["sigma"].get<double>(), sigma, 1e-8 * sigma);
    const bool omit = map.find("omit") != std::string::npos;
    EXPECT_EQ(m["kind"], omit ? "difference" : "density");
}

TEST(Info, MeanAndSigmaOfTheTinyMapsWorkedOutByHand) {
    // 100 i + 10 j + k over 0..2 each: mean 111, variance (100^2 + 10^2 + 1) * 2/3.
    const json fou = InfoJson({Example("tiny_ijk_3x3x3.fou")})["maps"][0];
    EXPECT_DOUBLE_EQ(fou["mean"].get<double>(), 111.0);
    EXPECT_NEAR(fou["sigma"].get<double>(), std::sqrt(6734.0), 1e-6);
    // 1 .. 8: mean 4.5, variance (8^2 - 1) / 12.
    const json grd = InfoJson({Example("tiny_1to8_2x2x2.grd")})["maps"][0];
    EXPECT_DOUBLE_EQ(grd["mean"].get<double>(), 4.5);
    EXPECT_NEAR(grd["sigma"].get<double>(), std::sqrt(5.25), 1e-7);
    EXPECT_EQ(grd["kind"], "density");
}

TEST(Info, CellCornersOfTheTinyFouCellInTheirOrder) {
    // Matrix rows (10, 0, -3), (0, 10, 0), (0, 0, 4), no origin shift.
    const json info = InfoJson({Example("tiny_ijk_3x3x3.fou")});
    const std::vector<std::vector<float>> expected = {{0, 0, 0},  {10, 0, 0}, {10, 10, 0},
                                                      {0, 10, 0}, {-3, 0, 4}, {7, 0, 4},
                                                      {7, 10, 4}, {-3, 10, 4}};
    ASSERT_EQ(info["cell_corners"].size(), 8u);
    for (int c = 0; c < 8; ++c) EXPECT_EQ(Floats(info["cell_corners"][c]), expected[c]) << c;
}

TEST(Info, SecondMapGoesToModelOneWithItsOwnReaderAndCell) {
    // A FOU primary and a GRD secondary: each read by the reader of its ending.
    const json info =
        InfoJson({Example("tiny_ijk_3x3x3.fou"), Example("quartz_SiO2_rho_40x42x44.grd")});
    ASSERT_EQ(info["maps"].size(), 2u);
    EXPECT_EQ(info["maps"][0]["format"], "FOU");
    EXPECT_EQ(info["maps"][1]["model"], 1);
    EXPECT_EQ(info["maps"][1]["format"], "GRD");
    const json fig = FiguresOf("quartz_SiO2_rho_40x42x44.grd");
    for (int l = 0; l < 3; ++l)
        EXPECT_EQ(info["maps"][1]["contours3d"][l], fig["segments"][l]["total_3d"]);
    // The cell is that of the map read last: the GRD cell centred on the origin,
    // so corner 6 is minus corner 0.
    const std::vector<float> c0 = Floats(info["cell_corners"][0]);
    const std::vector<float> c6 = Floats(info["cell_corners"][6]);
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(c6[a], -c0[a], 1e-5f);
    EXPECT_NEAR(c6[0] - c0[0], 4.91239f * 0.5f, 1e-4f);  // a + b cos 120 degrees along x
}

TEST(Info, LevelsAndHeightAreTakenFromTheCommandLine) {
    // tiny_ijk: value 100 i + 10 j + k. Every level between 22 and 122 or
    // between 122 and 200 is crossed by 2 segments in each of the 3 slices of
    // directions 1 and 2 and by none of direction 0; above 222 nothing is.
    const json info =
        InfoJson({"--levels", "50,150,250", "--height", "2", Example("tiny_ijk_3x3x3.fou")});
    const json& m = info["maps"][0];
    EXPECT_EQ(Floats(m["levels"]), (std::vector<float>{50, 150, 250}));
    EXPECT_EQ(m["contours3d"], json::array({12, 12, 0}));
    EXPECT_EQ(m["contours2d"], json::array({2, 2, 0}));

    // Quartz FOU at its middle plane, as the figures count it.
    const json fig = FiguresOf("quartz_SiO2_rho_48x46x50.fou");
    const json mid = InfoJson({"--height", std::to_string(fig["kmid"].get<int>()),
                               Example("quartz_SiO2_rho_48x46x50.fou")});
    for (int l = 0; l < 3; ++l)
        EXPECT_EQ(mid["maps"][0]["contours2d"][l], fig["segments"][l]["slice2d_kmid"]);
}

TEST(Info, Levels2SetsTheSecondaryMapOnly) {
    const json info = InfoJson(
        {"--levels2=-1,0.5,2000", Example("tiny_ijk_3x3x3.fou"), Example("tiny_1to8_2x2x2.grd")});
    EXPECT_EQ(Floats(info["maps"][0]["levels"]), Floats(FiguresOf("tiny_ijk_3x3x3.fou")["levels"]));
    EXPECT_EQ(Floats(info["maps"][1]["levels"]), (std::vector<float>{-1, 0.5f, 2000}));
    // Levels outside the values 1 .. 8 cross nothing.
    EXPECT_EQ(info["maps"][1]["contours3d"], json::array({0, 0, 0}));
}

TEST(Info, LevelsInSigmaAreTheMeanPlusNSigma) {
    // tiny_ijk: mean 111 and sigma sqrt(6734), both exact in double.
    const double sigma = std::sqrt(6734.0);
    const json info =
        InfoJson({"--levels", "1.5 s,-0.25\xCF\x83,42", Example("tiny_ijk_3x3x3.fou")});
    EXPECT_EQ(Floats(info["maps"][0]["levels"]),
              (std::vector<float>{static_cast<float>(111 + 1.5 * sigma),
                                  static_cast<float>(111 - 0.25 * sigma), 42}));
    // A level in sigma beyond the float range is refused after the read.
    const ProgramRun huge =
        RunVyr({"--info", "--levels", "1,2,1e40s", Example("tiny_ijk_3x3x3.fou")});
    EXPECT_EQ(huge.status, 2);
    EXPECT_NE(huge.err.find("--levels: level 3"), std::string::npos) << huge.err;
}

TEST(Info, SigmaLevelsSetBothMapsByTheirKind) {
    // The omit map (difference) as primary, the density map as secondary;
    // --levels2 given as well replaces the secondary's third level only.
    const json info = InfoJson({"--sigma-levels", "--levels2", "1s,3s,7",
                                Example("lidocaine_menthol_omit_O7_N32_64x60x68.fou"),
                                Example("lidocaine_menthol_rho_64x60x68.fou")});
    const json& diff = info["maps"][0];
    const json& rho = info["maps"][1];
    ASSERT_EQ(diff["kind"], "difference");
    ASSERT_EQ(rho["kind"], "density");
    auto at = [](const json& m, double n) {
        return m["mean"].get<double>() + n * m["sigma"].get<double>();
    };
    const std::vector<float> d = Floats(diff["levels"]), r = Floats(rho["levels"]);
    const double tolerance = 1e-6 * diff["sigma"].get<double>();
    EXPECT_NEAR(d[0], at(diff, 3), tolerance);
    EXPECT_NEAR(d[1], at(diff, 6), tolerance);
    EXPECT_NEAR(d[2], at(diff, -3), tolerance);
    EXPECT_LT(d[2], 0.0f);
    EXPECT_NEAR(r[0], at(rho, 1), 1e-6 * rho["sigma"].get<double>());
    EXPECT_NEAR(r[1], at(rho, 3), 1e-6 * rho["sigma"].get<double>());
    EXPECT_EQ(r[2], 7.0f);
    // Far fewer segments than the default lowest level in the noise (191,104).
    const json fig = FiguresOf("lidocaine_menthol_omit_O7_N32_64x60x68.fou");
    EXPECT_LT(diff["contours3d"][0].get<int>(), fig["segments"][0]["total_3d"].get<int>() / 10);
}

TEST(Info, TimingAddsReadDeriveAndContourTimes) {
    const json info = InfoJson({"--timing", Example("tiny_ijk_3x3x3.fou")});
    const json& t = info["maps"][0]["timing_ms"];
    EXPECT_GE(t["read"].get<double>(), 0.0);
    EXPECT_GE(t["derive"].get<double>(), 0.0);
    EXPECT_GE(info["timing_ms"]["contours"].get<double>(), 0.0);
}

TEST(Info, UnknownElementsAreOneWarningOfTheRead) {
    TempDir dir;
    std::string text = ReadWholeFile(Example("tiny_ijk_3x3x3.fou"));
    const std::size_t at = text.find("\nO \n");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 4, "\nQz\n");
    const std::string path = (dir / "unknown.fou").string();
    std::ofstream(path, std::ios::binary) << text;
    const json info = InfoJson({path});
    const json& w = info["maps"][0]["warnings"];
    ASSERT_EQ(w.size(), 1u) << w;
    const std::string warning = w[0].get<std::string>();
    EXPECT_EQ(warning.rfind("Unknown element name in your data", 0), 0u) << warning;
    EXPECT_NE(warning.find("Qz"), std::string::npos) << warning;
    EXPECT_NE(warning.find("1 atom"), std::string::npos) << warning;
    EXPECT_EQ(info["maps"][0]["atoms"], 2);
}

TEST(Info, PathsWithBlanksAndUpperCaseEndings) {
    TempDir dir;
    std::filesystem::create_directory(dir / "with blank");
    const std::filesystem::path fou = dir / "with blank" / "a map.fou";
    const std::filesystem::path grd = dir / "with blank" / "T.GRD";
    std::filesystem::copy_file(Example("tiny_ijk_3x3x3.fou"), fou);
    std::filesystem::copy_file(Example("tiny_1to8_2x2x2.grd"), grd);
    const json info = InfoJson({grd.string(), fou.string()});
    ASSERT_EQ(info["maps"].size(), 2u);
    EXPECT_EQ(info["maps"][0]["file"], grd.string());
    EXPECT_EQ(info["maps"][0]["format"], "GRD");
    EXPECT_EQ(info["maps"][1]["file"], fou.string());
    EXPECT_EQ(info["maps"][1]["format"], "FOU");
}

TEST(Info, DoubleDashLetsAFileNameBeginWithADash) {
    TempDir dir;
    std::filesystem::copy_file(Example("tiny_ijk_3x3x3.fou"), dir / "-s");
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    ProgramRun run = RunVyr({"--info", "--", "-s"});
    std::filesystem::current_path(old);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(json::parse(run.out)["maps"][0]["file"], "-s");
}

}  // namespace
}  // namespace vyr::test
