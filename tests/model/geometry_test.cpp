/*
 * Tests coordinate conversion and map statistics against hand-worked numbers. Maps come from small
 * FOU and GRD texts passed through the reader functions, or are filled in directly. Grid and
 * fractional points go to Cartesian and back to show that each pair of conversions are inverses.
 * CellToOrtho's columns are checked to rebuild the cell's edges and angles. The statistics test
 * reruns ComputeMapStatistics after each change to one grid, so every stage uses values left by
 * the one before.
 */
#include "model/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "map_text.h"
#include "model/scene.h"
#include "reading/map_readers.h"

namespace vyr {
namespace {

// A FOU map of 4 x 3 x 2 points at x = 1 + 0.5 i, y = -2 + 0.25 j, z = 3 + 2 k.
class FouGeometry : public ::testing::Test {
  protected:
    // Builds the map from the default FouText values 100 i + 10 j + k, so a density read back
    // names its grid point, e.g. 321 for (3, 2, 1). The read must succeed or every test of the
    // fixture stops here.
    void SetUp() override {
        test::FouText fou;
        fou.nx = 4, fou.ny = 3, fou.nz = 2;
        // The first two numbers of each row are the start and step of one axis, which give the x,
        // y and z formulas above.
        const float axis[3][4] = {{1, 0.5f, 4, 2.5f}, {-2, 0.25f, 3, -1.5f}, {3, 2, 2, 5}};
        std::memcpy(fou.axis, axis, sizeof axis);
        std::istringstream in(fou.Text());
        ASSERT_TRUE(ReadFouStream(scene, in, "g.fou", 0).ok);
    }
    // Goes through GridToCart first so tests can name points in grid units; DensityAt then has to
    // map the Cartesian point back onto the grid.
    float Density(float gi, float gj, float gk) {
        const float g[3] = {gi, gj, gk};
        float c[3];
        GridToCart(g, scene.m_Model[0].m_Map, c);
        return DensityAt(scene, c);
    }
    CDensityScene scene;
};

TEST_F(FouGeometry, DensityAtRoundsToTheNearestGridPointInside) {
    EXPECT_EQ(Density(0, 0, 0), 0.0f);
    EXPECT_EQ(Density(3, 0, 0), 300.0f);  // the last point along the first axis
    EXPECT_EQ(Density(3, 2, 1), 321.0f);
    // Grid point (1.4, 1.6, 0.2) lands on (1, 2, 0), each coordinate going to its nearest index.
    EXPECT_EQ(Density(1.4f, 1.6f, 0.2f), 120.0f);
    EXPECT_EQ(Density(3.5f, 0, 0), -10000.0f);  // half a step beyond the last point
    EXPECT_EQ(Density(-1.2f, 0, 0), 0.0f);      // truncation toward zero
    // As with -1.2 above, -1.4 + 0.5 = -0.7 truncates to index 0, while -1.5 + 0.5 = -1 and 3.5 +
    // 0.5 = 4 fall off the grid.
    EXPECT_EQ(Density(0, -1.4f, 1), 1.0f);
    EXPECT_EQ(Density(-1.5f, 0, 0), -10000.0f);
    EXPECT_EQ(Density(0, 0, 1.5f), -10000.0f);
    // A NaN coordinate and a huge one both count as outside rather than being turned into an
    // index.
    EXPECT_EQ(Density(0, 0, NAN), -10000.0f);
    EXPECT_EQ(Density(1e30f, 0, 0), -10000.0f);
    const float c[3] = {1, -2, 3};
    // A default-constructed scene has no map, so the outside value comes back for any point.
    EXPECT_EQ(DensityAt(CDensityScene(), c), -10000.0f);  // nothing read yet
}

TEST_F(FouGeometry, GridAndCartesianRoundTrip) {
    const DensityMap& map = scene.m_Model[0].m_Map;
    const float g[3] = {2, 1, 1};
    float c[3], back[3];
    GridToCart(g, map, c);
    // (2, 1, 1) gives x = 1 + 0.5 * 2 = 2, y = -2 + 0.25 * 1 = -1.75 and z = 3 + 2 * 1 = 5.
    EXPECT_EQ(c[0], 2.0f);
    EXPECT_EQ(c[1], -1.75f);
    EXPECT_EQ(c[2], 5.0f);
    // Fractional and out-of-range grid coordinates must still convert back, so CartToGrid is not
    // limited to the grid.
    const float h[3] = {0.3f, 2.7f, -1.1f};
    GridToCart(h, map, c);
    CartToGrid(c, map, back);
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(back[a], h[a], 1e-5);
}

// Sizes 4 5 3 need 4 * 5 * 3 = 60 values. The first point sits on cell corner 0 and the last on
// corner 6, so n points span each edge in n - 1 steps.
TEST(Geometry, GrdGridSpansTheCellCornerToCorner) {
    CDensityScene scene;
    std::istringstream in(
        test::GrdText("4.9 5.3 6.1 81 95 112", "4 5 3", std::vector<std::string>(60, "1")));
    ASSERT_TRUE(ReadGrdStream(scene, in, "g.grd", 0).ok);
    const DensityMap& map = scene.m_Model[0].m_Map;
    const float first[3] = {0, 0, 0}, last[3] = {3, 4, 2};
    float c[3];
    GridToCart(first, map, c);
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(c[a], scene.m_fCellCorner[0][a], 1e-5);
    GridToCart(last, map, c);
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(c[a], scene.m_fCellCorner[6][a], 1e-5);
    const float g[3] = {1.25f, 3.5f, 0.75f};
    float back[3];
    GridToCart(g, map, c);
    CartToGrid(c, map, back);
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(back[a], g[a], 1e-5);
}

TEST(Geometry, GrdAxisWithOnePointSitsOnTheCellFace) {
    CDensityScene scene;
    // A 10 A cubic cell with one point along the first axis and two along the others, four values
    // in all.
    std::istringstream in(test::GrdText("10 10 10 90 90 90", "1 2 2", {"1", "2", "3", "4"}));
    ASSERT_TRUE(ReadGrdStream(scene, in, "g.grd", 0).ok);
    const float g[3] = {0, 1, 0};
    float c[3], back[3];
    GridToCart(g, scene.m_Model[0].m_Map, c);
    // The single point along the first axis sits at -5, on the cell face, and the two points along
    // the second are at -5 and 5, so j = 1 gives 5.
    EXPECT_NEAR(c[0], -5.0f, 1e-5);
    EXPECT_NEAR(c[1], 5.0f, 1e-5);
    CartToGrid(c, scene.m_Model[0].m_Map, back);
    EXPECT_NEAR(back[0], 0.0f, 1e-5);
    // The point (0, 1, 0) reads back the third value of the file.
    EXPECT_EQ(DensityAt(scene, c), 3.0f);
}

// Builds a map by hand from the quartz cell and a nonzero origin shift instead of reading a file.
TEST(Geometry, InverseAndFractionalRoundTrip) {
    DensityMap map;
    const float cell[6] = {4.91239f, 4.91239f, 5.40385f, 90, 90, 120};
    CellToOrtho(cell, map.m_fOrtho);
    map.m_fOriginShift[0] = 0.25f;
    float inverse[9];
    Invert3x3(map.m_fOrtho, inverse);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double sum = 0;
            // The matrix times its inverse, summed in double, must come within 1e-6 of the
            // identity in each entry.
            for (int n = 0; n < 3; ++n) sum += double(map.m_fOrtho[3 * r + n]) * inverse[3 * n + c];
            EXPECT_NEAR(sum, r == c ? 1.0 : 0.0, 1e-6);
        }
    const float f[3] = {0.3f, -0.7f, 1.2f};
    float cart[3], back[3];
    FracToCart(f, map, cart);
    // Fractional coordinates outside 0 .. 1 must survive the round trip through Cartesian with the
    // origin shift applied both ways.
    CartToFrac(cart, map, back);
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(back[a], f[a], 1e-6);
}

TEST(Geometry, MultiplyRoundsTheRunningSumToFloatAfterEachTerm) {
    // 1 + 2^-24 is lost when the sum is rounded to float before the third term.
    const float M[9] = {1, 1.0f / (1 << 24), -1, 0, 0, 0, 0, 0, 0};
    const float v[3] = {1, 1, 1};
    float out[3];
    MultiplyMatVec(M, v, out);
    // Row 0 dotted with (1, 1, 1): 1 + 2^-24 rounds to 1 in float, and adding -1 then leaves 0. A
    // double running sum would give 2^-24 instead.
    EXPECT_EQ(out[0], 0.0f);
}

TEST(Geometry, StatisticsAndDefaultLevels) {
    CDensityScene scene;
    DensityMap& map = scene.m_Model[0].m_Map;
    map.m_iNx = 2, map.m_iNy = 1, map.m_iNz = 2;
    // A constant grid, positive then negative, gives a zero range: max, min and every level equal
    // the value.
    for (float v : {5.0f, -5.0f}) {
        for (int i = 0; i < 2; ++i)
            for (int k = 0; k < 2; ++k) map.m_fGrid[i][0][k] = v;
        ComputeMapStatistics(map);
        EXPECT_EQ(map.m_fMax, v);
        EXPECT_EQ(map.m_fMin, v);
        for (float level : map.m_fLevel) EXPECT_EQ(level, v);
    }
    // The fourth point, grid[1][0][1], keeps -5 from the loop above.
    map.m_fGrid[0][0][0] = -3.5f, map.m_fGrid[0][0][1] = -0.25f, map.m_fGrid[1][0][0] = -8.0f;
    map.m_fGrid[5][5][5] = 100.0f;  // outside the sizes: not looked at
    map.m_i2DMapHeight = 7;
    ComputeMapStatistics(map);
    EXPECT_EQ(map.m_fMax, -0.25f);
    EXPECT_EQ(map.m_fMin, -8.0f);
    // Level 1 is min + 0.4 * (max - min) = -8 + 0.4 * 7.75, worked in double and then rounded to
    // float.
    EXPECT_EQ(map.m_fLevel[1], static_cast<float>(-8.0 + 0.4 * 7.75));
    // ComputeMapStatistics resets the 2D map height that was set to 7 above.
    EXPECT_EQ(map.m_i2DMapHeight, 0);
    EXPECT_EQ(map.m_bLevelVisible[2], 1);
    // Values -3.5, -0.25, -8, -5: mean -4.1875, squared deviations sum to 31.171875.
    EXPECT_DOUBLE_EQ(map.m_dMean, -4.1875);
    // Sigma divides by the number of points, 4, not by 3.
    EXPECT_DOUBLE_EQ(map.m_dSigma, std::sqrt(31.171875 / 4));
    EXPECT_FALSE(IsDifferenceMap(map));
    // +-1 alternating: mean 0, sigma 1, a difference map.
    map.m_fGrid[0][0][0] = 1, map.m_fGrid[0][0][1] = -1, map.m_fGrid[1][0][0] = -1,
    map.m_fGrid[1][0][1] = 1;
    ComputeMapStatistics(map);
    EXPECT_DOUBLE_EQ(map.m_dMean, 0.0);
    EXPECT_DOUBLE_EQ(map.m_dSigma, 1.0);
    EXPECT_TRUE(IsDifferenceMap(map));
    // No grid points (a FOU of atoms only): the range 0 .. 0, finite levels.
    map.m_iNz = 0;
    ComputeMapStatistics(map);
    EXPECT_EQ(map.m_fMin, 0.0f);
    EXPECT_EQ(map.m_fMax, 0.0f);
    for (float level : map.m_fLevel) EXPECT_EQ(level, 0.0f);
}

// Quartz cell, gamma 120: b gets x component b cos gamma = 4.91239 * -0.5 = -2.456195 and y
// component b sin gamma.
TEST(CellToOrtho, QuartzHasTheOffDiagonalTerm) {
    const float cell[6] = {4.91239f, 4.91239f, 5.40385f, 90, 90, 120};
    float m[9];
    CellToOrtho(cell, m);
    EXPECT_FLOAT_EQ(m[0], 4.91239f);
    EXPECT_NEAR(m[1], -2.456195f, 2e-6);
    EXPECT_NEAR(m[2], 0.0f, 1e-6);
    // The entries below the diagonal are exactly zero, so a lies along x and b in the xy plane.
    EXPECT_EQ(m[3], 0.0f);
    EXPECT_NEAR(m[4], 4.91239 * std::sqrt(3.0) / 2, 2e-6);
    EXPECT_NEAR(m[5], 0.0f, 1e-6);
    EXPECT_EQ(m[6], 0.0f);
    EXPECT_EQ(m[7], 0.0f);
    EXPECT_NEAR(m[8], 5.40385f, 2e-6);
}

// The matrix columns are the cell edges. Their lengths must equal a, b and c, and their normalised
// dot products the cosines of alpha, beta and gamma. The first cell's beta has cosine -0.6.
TEST(CellToOrtho, MonoclinicAndTriclinicCellsKeepEdgeLengthsAndAngles) {
    const float cells[][6] = {{10, 10, 5, 90, 126.8699f, 90},
                              {7.1f, 8.3f, 9.7f, 72.5f, 101.2f, 84.9f}};
    for (const auto& cell : cells) {
        float m[9];
        CellToOrtho(cell, m);
        double edge[3][3];
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r) edge[c][r] = m[3 * r + c];
        auto dot = [&](int p, int q) {
            return edge[p][0] * edge[q][0] + edge[p][1] * edge[q][1] + edge[p][2] * edge[q][2];
        };
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(std::sqrt(dot(c, c)), cell[c], 1e-4);
        const double kDeg = 3.14159265358979 / 180;
        EXPECT_NEAR(dot(1, 2) / (cell[1] * cell[2]), std::cos(cell[3] * kDeg), 1e-5);
        EXPECT_NEAR(dot(0, 2) / (cell[0] * cell[2]), std::cos(cell[4] * kDeg), 1e-5);
        EXPECT_NEAR(dot(0, 1) / (cell[0] * cell[1]), std::cos(cell[5] * kDeg), 1e-5);
    }
}

}  // namespace
}  // namespace vyr
