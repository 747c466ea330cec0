/*
 * Tests InterpolateDensity on a FOU map whose values are linear in the grid indices, so
 * interpolation that is linear within each cell must reproduce them exactly. The fixture's At
 * turns grid coordinates into Cartesian with the same axis starts and steps written to the file.
 * The tests cover points inside and on faces, points just outside, and grids with one or no points
 * along an axis.
 */
#include "model/interpolation.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <sstream>

#include "map_text.h"
#include "model/geometry.h"
#include "model/scene.h"
#include "reading/map_readers.h"

namespace vyr {
namespace {

// A FOU grid of 4 x 3 x 2 points at x = 1 + 0.5 i, y = -2 + 0.25 j, z = 3 + 2 k
// holding 100 i + 10 j + k - 7.5: linear, so interpolation is exact anywhere inside.
class Interpolation : public ::testing::Test {
  protected:
    void SetUp() override {
        test::FouText fou;
        fou.nx = 4, fou.ny = 3, fou.nz = 2;
        fou.value = [](int i, int j, int k) { return std::to_string(100 * i + 10 * j + k - 7.5); };
        const float axis[3][4] = {{1, 0.5f, 4, 2.5f}, {-2, 0.25f, 3, -1.5f}, {3, 2, 2, 5}};
        std::memcpy(fou.axis, axis, sizeof axis);
        std::istringstream in(fou.Text());
        ASSERT_TRUE(ReadFouStream(scene, in, "g.fou", 0).ok);
    }
    std::optional<double> At(float gi, float gj, float gk) {
        // Mirrors the axis rows below, start plus step times the grid coordinate, so At(3, 2, 1)
        // is the far corner (2.5, -1.5, 5).
        const float c[3] = {1 + 0.5f * gi, -2 + 0.25f * gj, 3 + 2 * gk};
        return InterpolateDensity(scene.m_Model[0].m_Map, c);
    }
    CDensityScene scene;
};

TEST_F(Interpolation, ALinearGridIsReproducedExactlyInsideAndOnItsFaces) {
    // Coordinates are multiples of powers of two, so they and the expected values are exact in
    // binary and EXPECT_EQ needs no tolerance.
    const float points[][3] = {{0, 0, 0},           {3, 2, 1},
                               {1.5f, 0.5f, 0.25f}, {2.375f, 1.75f, 0.5f},
                               {3, 0.125f, 1},      {0.0625f, 2, 0.875f}};
    for (const auto& g : points) {
        const std::optional<double> v = At(g[0], g[1], g[2]);
        ASSERT_TRUE(v.has_value()) << g[0] << " " << g[1] << " " << g[2];
        EXPECT_EQ(*v, 100.0 * g[0] + 10.0 * g[1] + g[2] - 7.5)
            << g[0] << " " << g[1] << " " << g[2];
    }
}

TEST_F(Interpolation, OutsideTheGridThereIsNoValue) {
    // Each point steps just past one face: -0.125 and 3.125 along the first axis, 2.25 along the
    // second, -0.5 and 1.25 along the third.
    for (const auto& g : {std::array<float, 3>{-0.125f, 1, 0.5f},
                          {3.125f, 1, 0.5f},
                          {1, 2.25f, 0.5f},
                          {1, 1, -0.5f},
                          {1, 1, 1.25f}})
        EXPECT_FALSE(At(g[0], g[1], g[2]).has_value()) << g[0] << " " << g[1] << " " << g[2];
}

TEST_F(Interpolation, AnAxisOfOnePointTakesOnlyItsPlane) {
    DensityMap& map = scene.m_Model[0].m_Map;
    // With one plane along z, only k = 0 is on the grid: (1.5, 0.5, 0) gives 150 + 5 - 7.5 =
    // 147.5, while k = 0.25 lies off it.
    map.m_iNz = 1;
    EXPECT_EQ(At(1.5f, 0.5f, 0), 150.0 + 5.0 - 7.5);
    EXPECT_FALSE(At(1.5f, 0.5f, 0.25f).has_value());
    map.m_iNx = 0;  // no grid at all
    EXPECT_FALSE(At(0, 0, 0).has_value());
}

}  // namespace
}  // namespace vyr
