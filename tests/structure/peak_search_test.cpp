// The peak search on grids made here: quadric fits of known quadrics, Gaussians
// at known off-grid centres, spikes on and off the faces of a box and a cell.
#include "structure/peak_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "model/geometry.h"
#include "model/scene.h"
#include "structure/quadric_fit.h"

namespace vyr {
namespace {

TEST(QuadricFit, RecoversTheExtremumOfAQuadricExactly) {
    // f(d) = top - (d - c)^T A (d - c), A positive definite with cross terms.
    const double A[3][3] = {{0.9, 0.2, -0.1}, {0.2, 0.7, 0.15}, {-0.1, 0.15, 1.1}};
    struct Case {
        double c[3];
        bool maximum;  // false: the negated quadric and its minimum
        bool found;
    } cases[] = {
        {{0.3, -0.2, 0.1}, true, true},  {{-0.45, 0.4, -0.3}, true, true},
        {{0.3, -0.2, 0.1}, false, true}, {{0.7, 0.0, -0.6}, true, true},
        {{1.2, 0.0, 0.0}, true, false},  {{0.0, 0.0, -1.05}, false, false},
    };
    for (const Case& t : cases) {
        const double sign = t.maximum ? 1 : -1;
        float v[3][3][3];
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                for (int c = 0; c < 3; ++c) {
                    const double d[3] = {a - 1 - t.c[0], b - 1 - t.c[1], c - 1 - t.c[2]};
                    double q = 0;
                    for (int r = 0; r < 3; ++r)
                        for (int s = 0; s < 3; ++s) q += d[r] * A[r][s] * d[s];
                    v[a][b][c] = static_cast<float>(sign * (4.0 - q));
                }
        double offset[3], value = 0;
        ASSERT_EQ(QuadricExtremum(FitQuadric(v), t.maximum, offset, &value), t.found)
            << t.c[0] << " " << t.c[1] << " " << t.c[2];
        if (!t.found) continue;
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(offset[a], t.c[a], 1e-5);
        EXPECT_NEAR(value, sign * 4.0, 1e-5);
        // The other kind of extremum does not exist.
        EXPECT_FALSE(QuadricExtremum(FitQuadric(v), !t.maximum, offset, &value));
    }
}

TEST(QuadricFit, SaddleHasNoExtremum) {
    float v[3][3][3];
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            for (int c = 0; c < 3; ++c)
                v[a][b][c] = static_cast<float>((a - 1) * (a - 1) - (b - 1) * (b - 1) + c);
    double offset[3], value;
    EXPECT_FALSE(QuadricExtremum(FitQuadric(v), true, offset, &value));
    EXPECT_FALSE(QuadricExtremum(FitQuadric(v), false, offset, &value));
}

class PeakSearch : public ::testing::Test {
  protected:
    DensityMap& Map() { return scene->m_Model[0].m_Map; }
    const MapModel& Model() { return scene->m_Model[0]; }

    // A FOU box of n^3 points, spacing h, all values 0.
    void MakeFou(int n, float h) {
        DensityMap& map = Map();
        map.m_iMapType = 0;
        map.m_iNx = map.m_iNy = map.m_iNz = n;
        for (int a = 0; a < 3; ++a) {
            map.m_fAxis[a][0] = -1.5f + a;
            map.m_fAxis[a][1] = h;
        }
        const float ortho[9] = {10, 0, 0, 0, 11, 0, 0, 0, 12};
        std::copy_n(ortho, 9, map.m_fOrtho);
        Clear();
    }
    // A cubic GRD cell of edge `edge` with n points per axis, all values 0.
    void MakeGrd(int n, float edge) {
        DensityMap& map = Map();
        map.m_iMapType = 1;
        map.m_iNx = map.m_iNy = map.m_iNz = n;
        const float ortho[9] = {edge, 0, 0, 0, edge, 0, 0, 0, edge};
        std::copy_n(ortho, 9, map.m_fOrtho);
        for (float& s : map.m_fOriginShift) s = 0.5f;
        Clear();
    }
    void Clear() {
        for (int i = 0; i < Map().m_iNx; ++i)
            for (int j = 0; j < Map().m_iNy; ++j)
                for (int k = 0; k < Map().m_iNz; ++k) Map().m_fGrid[i][j][k] = 0;
    }
    // Adds h exp(-r^2 / 2 s^2), r in grid steps from centre c; in a GRD cell
    // also its periodic images.
    void AddGaussian(const double c[3], double h, double s) {
        DensityMap& map = Map();
        const int period = map.m_iNx - 1;
        const int images = map.m_iMapType == 1 ? 1 : 0;
        for (int i = 0; i < map.m_iNx; ++i)
            for (int j = 0; j < map.m_iNy; ++j)
                for (int k = 0; k < map.m_iNz; ++k) {
                    double v = 0;
                    for (int x = -images; x <= images; ++x)
                        for (int y = -images; y <= images; ++y)
                            for (int z = -images; z <= images; ++z) {
                                const double d[3] = {i - c[0] - x * period, j - c[1] - y * period,
                                                     k - c[2] - z * period};
                                const double r2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
                                v += h * std::exp(-r2 / (2 * s * s));
                            }
                    map.m_fGrid[i][j][k] += static_cast<float>(v);
                }
    }

    std::unique_ptr<CDensityScene> scene = std::make_unique<CDensityScene>();
};

TEST_F(PeakSearch, GaussiansFoundAtTheirOffGridCentresWithTheirHeights) {
    // Two positive and two negative Gaussians of equal total weight: a
    // difference map, so both maxima and minima are searched by default. The
    // quadric fit of a Gaussian 3.5 steps wide is biased by less than 0.02
    // steps and 1 % of the height.
    MakeFou(56, 0.25f);
    struct Blob {
        double c[3];
        double h;
    } blobs[] = {{{14.3, 15.72, 20.45}, 2.0},
                 {{40.6, 13.18, 38.1}, 1.0},
                 {{20.15, 40.81, 13.37}, -1.6},
                 {{39.42, 39.35, 40.09}, -1.4}};
    for (const Blob& b : blobs) AddGaussian(b.c, b.h, 3.5);
    ComputeMapStatistics(Map());
    ASSERT_TRUE(IsDifferenceMap(Map()));

    const std::vector<FoundPeak> peaks = FindPeaks(Model(), DefaultPeakSearch(Map()));
    ASSERT_EQ(peaks.size(), 4u);  // nothing else at or beyond 3 sigma
    for (int n = 0; n < 4; ++n) {
        const FoundPeak& p = peaks[n];
        const Blob& b = blobs[n];  // the blobs are listed in the expected order
        EXPECT_EQ(p.number, n + 1);
        EXPECT_EQ(p.minimum, b.h < 0);
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(p.grid[a], b.c[a], 0.02) << n;
        EXPECT_NEAR(p.height, b.h, 0.01 * std::fabs(b.h)) << n;
        EXPECT_NEAR(p.sigma, (p.height - Map().m_dMean) / Map().m_dSigma, 1e-9);
        EXPECT_EQ(p.sigma < 0, b.h < 0);
        float cart[3], frac[3];
        GridToCart(p.grid, Map(), cart);
        CartToFrac(cart, Map(), frac);
        for (int a = 0; a < 3; ++a) {
            EXPECT_FLOAT_EQ(p.cart[a], cart[a]);
            EXPECT_FLOAT_EQ(p.frac[a], frac[a]);
        }
        EXPECT_EQ(p.nearestAtom, -1);
        // The fitted value at the peak is its height.
        EXPECT_NEAR(FittedValueAt(Map(), p.cart), p.height, 1e-5);
    }

    PeakSearchSettings s = DefaultPeakSearch(Map());
    s.minima = false;
    EXPECT_EQ(FindPeaks(Model(), s).size(), 2u);
    s.maxPeaks = 1;
    ASSERT_EQ(FindPeaks(Model(), s).size(), 1u);
    EXPECT_NEAR(FindPeaks(Model(), s)[0].height, 2.0, 0.02);
    s.threshold = 1.5;  // between the two maxima
    s.maxPeaks = -1;
    s.minima = true;  // minima at or below 2 mean - 1.5
    const std::vector<FoundPeak> strong = FindPeaks(Model(), s);
    ASSERT_EQ(strong.size(), 2u);
    EXPECT_NEAR(strong[0].height, 2.0, 0.02);
    EXPECT_NEAR(strong[1].height, -1.6, 0.016);
}

TEST_F(PeakSearch, FouBoxFacesAreSkippedAndASpikeIsFittedByHand) {
    MakeFou(9, 0.5f);
    Map().m_fGrid[0][4][4] = 10;  // faces
    Map().m_fGrid[4][8][4] = 10;
    Map().m_fGrid[4][4][8] = 10;
    Map().m_fGrid[4][4][4] = 9;  // interior
    ComputeMapStatistics(Map());
    const std::vector<FoundPeak> peaks = FindPeaks(Model(), DefaultPeakSearch(Map()));
    ASSERT_EQ(peaks.size(), 1u);
    for (int a = 0; a < 3; ++a) EXPECT_EQ(peaks[0].grid[a], 4.0f);
    // A lone spike v: the fit is symmetric, each square's coefficient is
    // (-2/3 v) / 6 = -v/9, so c0 = v/27 + (2/3) * 3 * (v/9) = 7 v / 27.
    EXPECT_NEAR(peaks[0].height, 7.0 * 9 / 27, 1e-6);
}

TEST_F(PeakSearch, GrdFacePeaksAreFoundOnceAndWrapIntoTheCell) {
    // Cell of 10 A, 21 points per axis: point 20 repeats point 0.
    MakeGrd(21, 10.0f);
    const double onFace[3] = {0, 10.4, 9.8};
    const double corner[3] = {0, 0, 0};
    const double acrossFace[3] = {10.3, 19.7, 4.2};  // nearest grid point (10, 0, 4)
    AddGaussian(onFace, 3.0, 2.0);
    AddGaussian(corner, 2.5, 2.0);
    AddGaussian(acrossFace, 2.0, 2.0);
    ComputeMapStatistics(Map());
    const std::vector<FoundPeak> peaks = FindPeaks(Model(), DefaultPeakSearch(Map()));
    ASSERT_EQ(peaks.size(), 3u);
    const double* expected[3] = {onFace, corner, acrossFace};
    for (int n = 0; n < 3; ++n) {
        for (int a = 0; a < 3; ++a) {
            // Compared around the cell; a face plane is a mirror plane of these
            // centres, so a centre on it is found on it.
            double d = std::fabs(peaks[n].grid[a] - expected[n][a]);
            d = std::min(d, 20 - d);
            EXPECT_LT(d, expected[n][a] == 0 ? 1e-4 : 0.06) << n << " " << a;
            EXPECT_GE(peaks[n].frac[a], 0.0f);
            EXPECT_LT(peaks[n].frac[a], 1.0f);
            EXPECT_FLOAT_EQ(peaks[n].frac[a], peaks[n].grid[a] / 20.0f);
        }
    }
}

TEST_F(PeakSearch, PeriodicCellMapsWrapWithoutARepeatedFace) {
    // A CCP4-style cell map: 20 points per axis at spacing 1/20, point 19
    // next to point 0. A peak on the corner and one just below the far face
    // are each found once, at fractions in [0, 1).
    DensityMap& map = Map();
    map.m_iMapType = 2;
    map.m_iNx = map.m_iNy = map.m_iNz = 20;
    for (int a = 0; a < 3; ++a) map.m_fAxis[a][0] = 0, map.m_fAxis[a][1] = 1.0f / 20;
    const float ortho[9] = {10, 0, 0, 0, 10, 0, 0, 0, 10};
    std::copy_n(ortho, 9, map.m_fOrtho);
    for (float& s : map.m_fOriginShift) s = 0.5f;
    const double centres[2][3] = {{0, 0, 0}, {19.6, 5, 5}};
    const double heights[2] = {3.0, 2.0};
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j)
            for (int k = 0; k < 20; ++k) {
                double v = 0;
                for (int p = 0; p < 2; ++p) {
                    double r2 = 0;
                    const int g[3] = {i, j, k};
                    for (int a = 0; a < 3; ++a) {
                        double d = std::fabs(g[a] - centres[p][a]);
                        d = std::min(d, 20 - d);  // nearest periodic image
                        r2 += d * d;
                    }
                    v += heights[p] * std::exp(-r2 / (2 * 2.0 * 2.0));
                }
                map.m_fGrid[i][j][k] = static_cast<float>(v);
            }
    ComputeMapStatistics(map);
    const std::vector<FoundPeak> peaks = FindPeaks(Model(), DefaultPeakSearch(map));
    ASSERT_EQ(peaks.size(), 2u);
    for (int p = 0; p < 2; ++p)
        for (int a = 0; a < 3; ++a) {
            double d = std::fabs(peaks[p].grid[a] - centres[p][a]);
            d = std::min(d, 20 - d);
            EXPECT_LT(d, 0.06) << p << " " << a;
            EXPECT_GE(peaks[p].frac[a], 0.0f);
            EXPECT_LT(peaks[p].frac[a], 1.0f);
        }
    EXPECT_NEAR(peaks[1].frac[0], 0.98, 0.003);
}

TEST_F(PeakSearch, PeaksCloserThanHalfAnAngstromToAStrongerOneAreDropped) {
    // Two spikes two grid steps apart: 0.4 A at spacing 0.2, 0.6 A at 0.3.
    struct Case {
        float spacing;
        std::size_t kept;
    } cases[] = {{0.2f, 1}, {0.3f, 2}};
    for (const Case& t : cases) {
        MakeFou(11, t.spacing);
        Map().m_fGrid[5][5][4] = 8;
        Map().m_fGrid[5][5][6] = 10;
        ComputeMapStatistics(Map());
        const std::vector<FoundPeak> peaks = FindPeaks(Model(), DefaultPeakSearch(Map()));
        ASSERT_EQ(peaks.size(), t.kept) << t.spacing;
        EXPECT_EQ(peaks[0].grid[2], 6.0f);
    }
}

TEST_F(PeakSearch, TooSmallOrFlatGridsHaveNoPeaks) {
    MakeFou(2, 1.0f);  // no interior point
    Map().m_fGrid[1][1][1] = 5;
    ComputeMapStatistics(Map());
    EXPECT_TRUE(FindPeaks(Model(), DefaultPeakSearch(Map())).empty());
    MakeGrd(6, 5.0f);  // flat: no strict maximum
    ComputeMapStatistics(Map());
    EXPECT_TRUE(FindPeaks(Model(), DefaultPeakSearch(Map())).empty());
    Map().m_fGrid[0][2][2] = 5;
    EXPECT_EQ(FindPeaks(Model(), PeakSearchSettings{}).size(), 1u);
    Map().m_iNx = 1;  // a GRD axis of one point has no cell to wrap around
    EXPECT_TRUE(FindPeaks(Model(), PeakSearchSettings{}).empty());
}

TEST_F(PeakSearch, SnapMovesAPickToTheFittedMaximumWithinAStep) {
    // 10 - |d - c|^2 in grid steps: the quadric fit is exact, so a fit around
    // any point less than a step from c along every axis finds c itself.
    MakeFou(6, 0.5f);
    const double c[3] = {2.3, 1.8, 2.1};
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            for (int k = 0; k < 6; ++k) {
                const double d[3] = {i - c[0], j - c[1], k - c[2]};
                Map().m_fGrid[i][j][k] =
                    static_cast<float>(10 - d[0] * d[0] - d[1] * d[1] - d[2] * d[2]);
            }
    struct Case {
        float pick[3];  // grid coordinates
        bool snapped;
        double result[3];  // grid coordinates
    } cases[] = {
        {{1.3f, 1.2f, 1.9f}, true, {2.3, 1.8, 2.1}},  // (2, 2, 2) is a neighbour
        {{2.4f, 1.6f, 2.4f}, true, {2.3, 1.8, 2.1}},  // already nearest to it
        {{0.2f, 0.1f, 0.3f}, true, {1, 1, 1}},        // its fit's maximum lies beyond a step
        {{5.0f, 1.7f, 2.2f}, true, {4, 2, 2}},        // from the face, as far
        {{6.0f, 2.0f, 2.0f}, false, {}},              // outside the box
    };
    for (const Case& t : cases) {
        float cart[3], snapped[3] = {-7, -7, -7}, grid[3];
        GridToCart(t.pick, Map(), cart);
        ASSERT_EQ(SnapToPeak(Map(), cart, snapped), t.snapped) << t.pick[0];
        if (!t.snapped) {
            EXPECT_EQ(snapped[0], -7.0f);
            continue;
        }
        CartToGrid(snapped, Map(), grid);
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(grid[a], t.result[a], 1e-4) << t.pick[0];
    }

    // A maximum on the box's face: the neighbourhood leaves the box, the grid point stays.
    Clear();
    Map().m_fGrid[0][3][3] = 5;
    float pick[3] = {0.6f, 3.2f, 2.7f}, cart[3], snapped[3], grid[3];
    GridToCart(pick, Map(), cart);
    ASSERT_TRUE(SnapToPeak(Map(), cart, snapped));
    CartToGrid(snapped, Map(), grid);
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(grid[a], a == 0 ? 0 : 3, 1e-5);
}

TEST_F(PeakSearch, SnapInACellMatchesTheSearchAndKeepsThePicksSideOfAFace) {
    MakeGrd(21, 10.0f);
    const double centre[3] = {19.7, 10.2, 9.6};  // just below the face at 0 (= 20)
    AddGaussian(centre, 3.0, 2.0);
    ComputeMapStatistics(Map());
    const std::vector<FoundPeak> peaks = FindPeaks(Model(), DefaultPeakSearch(Map()));
    ASSERT_EQ(peaks.size(), 1u);
    // Picked on the far side of the face: the maximum is found next to the pick.
    const float pick[3] = {0.4f, 9.6f, 10.4f};
    float cart[3], snapped[3], grid[3];
    GridToCart(pick, Map(), cart);
    ASSERT_TRUE(SnapToPeak(Map(), cart, snapped));
    CartToGrid(snapped, Map(), grid);
    EXPECT_NEAR(grid[0], peaks[0].grid[0] - 20, 1e-4);
    for (int a = 1; a < 3; ++a) EXPECT_NEAR(grid[a], peaks[0].grid[a], 1e-4);
    EXPECT_NEAR(grid[0], -0.3, 0.02);
}

}  // namespace
}  // namespace vyr
