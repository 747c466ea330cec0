// `vyr --probe` on the tiny examples, whose values are linear in the grid
// indices: trilinear interpolation gives them exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "run_program.h"

namespace vyr::test {
namespace {

using nlohmann::json;

json Probe(const std::vector<std::string>& args) {
    std::vector<std::string> all{"--probe"};
    all.insert(all.end(), args.begin(), args.end());
    const ProgramRun run = RunVyr(all);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.status == 0 ? json::parse(run.out) : json();
}

TEST(Probe, ValuesOfBothMapsNearestAtomAndFractionalCoordinates) {
    // tiny_ijk: grid coordinates are Cartesian, value 100 i + 10 j + k, mean 111,
    // sigma sqrt(6734); atoms C1 at (0.25, 1, 1) and O1 at (1.45, 1, 1).
    // tiny_1to8: 1 + 4 i + 2 j + k over a 4 x 5 x 6 cell centred on the origin.
    const json p =
        Probe({"0.5,1.25,1.75", Example("tiny_ijk_3x3x3.fou"), Example("tiny_1to8_2x2x2.grd")});
    EXPECT_EQ(p["cart"], json::array({0.5, 1.25, 1.75}));
    // Cell rows (10, 0, -3), (0, 10, 0), (0, 0, 4).
    const double frac[3] = {0.18125, 0.125, 0.4375};
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(p["frac"][a].get<double>(), frac[a], 1e-7) << a;
    ASSERT_EQ(p["values"].size(), 2u);
    EXPECT_EQ(p["values"][0]["map"], 0);
    EXPECT_EQ(p["values"][0]["value"].get<double>(), 64.25);
    EXPECT_NEAR(p["values"][0]["sigma"].get<double>(), (64.25 - 111) / std::sqrt(6734.0), 1e-8);
    EXPECT_EQ(p["values"][1]["map"], 1);
    const double grd = 1 + 4 * (2.5 / 4) + 2 * (3.75 / 5) + 4.75 / 6;
    EXPECT_NEAR(p["values"][1]["value"].get<double>(), grd, 1e-6);
    EXPECT_NEAR(p["values"][1]["sigma"].get<double>(), (grd - 4.5) / std::sqrt(5.25), 1e-6);
    EXPECT_EQ(p["nearest"]["label"], "C1");
    EXPECT_NEAR(p["nearest"]["distance"].get<double>(), std::sqrt(0.6875), 1e-7);
}

TEST(Probe, OutsideAGridItsValueAndSigmaAreNull) {
    const json p = Probe({"2.5,1,1", Example("tiny_ijk_3x3x3.fou")});
    ASSERT_EQ(p["values"].size(), 1u);
    EXPECT_TRUE(p["values"][0]["value"].is_null());
    EXPECT_TRUE(p["values"][0]["sigma"].is_null());
    EXPECT_EQ(p["nearest"]["label"], "O1");
    // A GRD file has no atoms: no nearest atom.
    EXPECT_TRUE(Probe({"0,0,0", Example("tiny_1to8_2x2x2.grd")})["nearest"].is_null());
}

TEST(Probe, NearestAtomOfARealStructureIsNamedByItsSerialNumber) {
    // The maximum of the lidocaine/menthol box lies on a neighbouring
    // menthol's O7 (not listed); the nearest listed atom is O30, 2.85 A away.
    const std::string map = Example("lidocaine_menthol_rho_64x60x68.fou");
    const json fig = json::parse(ReadWholeFile(map + ".json"));
    std::string point;
    for (const json& c : fig["argmax_cartesian"]) {
        if (!point.empty()) point += ',';
        point += std::to_string(c.get<double>());
    }
    const json p = Probe({point, map});
    EXPECT_EQ(p["nearest"]["label"], "O30");
    EXPECT_NEAR(p["nearest"]["distance"].get<double>(),
                fig["argmax_nearest_atom"]["distance"].get<double>(), 1e-5);
    // At a grid point the interpolation is that point's value: the maximum.
    EXPECT_NEAR(p["values"][0]["value"].get<double>(), fig["max"].get<double>(), 1e-5);
}

}  // namespace
}  // namespace vyr::test
