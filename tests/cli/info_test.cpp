// `vyr --info` run as a program on the example maps, checked against the
// independently computed figures beside each map.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>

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
