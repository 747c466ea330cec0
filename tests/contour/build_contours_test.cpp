#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "contour_test_util.h"

namespace vyr {
namespace {

using test::List;
using test::SetMap;
using test::Snapshot;
using test::StoreBytes;

float IndexValue(int i, int j, int k) {
    return float(100 * i + 10 * j + k);
}

// g = 100 i + 10 j + k on 3 x 4 x 5 points, level 150: only the step from i = 1
// to i = 2 crosses it. Direction 0 (i constant) has no segment; direction 1 has
// one per cell (i = 1, k) of each slice j: 4 x 4; direction 2 one per cell
// (i = 1, j) of each slice k: 5 x 3. Grid (gi, gj, gk) sits at Cartesian
// (1 + gi / 2, 2 + gj / 4, 3 + 2 gk).
class IndexGrid : public ::testing::Test {
  protected:
    void SetUp() override {
        const float levels[3] = {150, 150, 150};
        const float origin[3] = {1, 2, 3}, spacing[3] = {0.5f, 0.25f, 2};
        SetMap(*scene, 0, 3, 4, 5, IndexValue, levels, origin, spacing);
    }
    static void ExpectPoint(const float p[3], double gi, double gj, double gk) {
        EXPECT_EQ(p[0], float(double(float(gi)) * 0.5 + 1));
        EXPECT_EQ(p[1], float(double(float(gj)) * 0.25 + 2));
        EXPECT_EQ(p[2], float(double(float(gk)) * 2 + 3));
    }
    std::unique_ptr<CDensityScene> scene = std::make_unique<CDensityScene>();
};

TEST_F(IndexGrid, SlicesMapBackToTheirGridAxesInStoreOrder) {
    EXPECT_FALSE(BuildContours(*scene).overflow);
    const ContourSet& set = scene->m_Contours.m_contours3D[0];
    ASSERT_EQ(set.m_iNcontourlines[0], 16u + 15u);
    const auto segs = List(set, 0);
    // Direction 1 first (direction 0 has none), slice j = s / 4, cell k = s % 4:
    // case 9, from edge 0 (c0 -> c1 along i, t = (150 - 100 - 10j - k) / 100)
    // to edge 2 (c2 -> c3, back along i at k + 1).
    for (int s = 0; s < 16; ++s) {
        SCOPED_TRACE(s);
        const int j = s / 4, k = s % 4;
        const double t0 = (150.0 - (100 + 10 * j + k)) / 100.0;
        const double t2 = (150.0 - (200 + 10 * j + k + 1)) / -100.0;
        ExpectPoint(segs[s].p0, 1 + t0, j, k);
        ExpectPoint(segs[s].p1, 2 - t2, j, k + 1);
    }
    // Then direction 2, slice k = s / 3, cell (1, j = s % 3), case 9 in (i, j).
    for (int s = 16; s < 31; ++s) {
        SCOPED_TRACE(s);
        const int k = (s - 16) / 3, j = (s - 16) % 3;
        const double t0 = (150.0 - (100 + 10 * j + k)) / 100.0;
        const double t2 = (150.0 - (200 + 10 * (j + 1) + k)) / -100.0;
        ExpectPoint(segs[s].p0, 1 + t0, j, k);
        ExpectPoint(segs[s].p1, 2 - t2, j + 1, k);
    }
    // Where each slice starts: direction 0 (3 slices, none crossed), 1 (4 of
    // four segments), 2 (5 of three), then the end.
    const std::vector<std::uint32_t> starts = {0, 0, 0, 0, 4, 8, 12, 16, 19, 22, 25, 28, 31};
    EXPECT_EQ(set.m_sliceStart[0], starts);
    EXPECT_EQ(set.m_iSlices[0], 3);
    EXPECT_EQ(set.m_iSlices[1], 4);
    EXPECT_EQ(set.m_iSlices[2], 5);
    // The 2D map at height 0 is direction 2's first slice again.
    const auto flat = List(scene->m_Contours.m_contours2D[0], 0);
    ASSERT_EQ(flat.size(), 3u);
    for (int s = 0; s < 3; ++s) EXPECT_TRUE(test::SameSegment(flat[s], segs[16 + s]));
}

TEST_F(IndexGrid, EachDirectionMapsItsPlaneBackToTheGrid) {
    // Level 3.5 is crossed near the corner (0, 0, 0): g < 3.5 only at i = j = 0,
    // k <= 3. Every direction has four segments, and the first of each shows
    // which grid axes its in-plane u and v stand for.
    DensityMap& map = scene->m_Model[0].m_Map;
    map.m_fLevel[0] = 25;
    map.m_fLevel[1] = 4.5f;
    map.m_fLevel[2] = 3.5f;
    BuildContours(*scene);
    const ContourSet& set = scene->m_Contours.m_contours3D[0];
    for (int l = 0; l < 3; ++l) {
        std::uint64_t want = 0;
        for (int dir = 0; dir < 3; ++dir)
            want += test::CountByCrossedEdges(map, dir, map.m_fLevel[l]);
        EXPECT_EQ(set.m_iNcontourlines[l], want) << "level " << l;
        const auto ref = test::ReferenceTrace(*scene, 0, l, false, 0, UINT64_MAX);
        ASSERT_EQ(ref.segments.size(), set.m_iNcontourlines[l]);
        for (std::size_t s = 0; s < ref.segments.size(); ++s)
            EXPECT_TRUE(test::SameSegment(ref.segments[s], set.m_segments[l][s])) << s;
    }
    EXPECT_EQ(set.m_iNcontourlines[1], 4u + 4u + 5u);  // 4.5: all of (0, 0, k) below
    ASSERT_EQ(set.m_iNcontourlines[2], 12u);
    const auto s = List(set, 2);
    // Direction 0, slice i = 0, cell (j, k) = (0, 0), case 3 (c0 = 0, c1 = 1 below):
    // edge 3 from c3 = (u, v) (0, 1) [10] to c0 [0], t = 0.65; edge 1 from c1 (1, 0) [1]
    // to c2 (1, 1) [11], t = 0.25. (u, v) -> (i, v, u).
    ExpectPoint(s[0].p0, 0, 1.0 + 0.65 * -1.0, 0);
    ExpectPoint(s[0].p1, 0, 0.25, 1);
    // Direction 1, slice j = 0, cell (i, k) = (0, 0), case 9: edge 0 from (0, 0) [0] to
    // (1, 0) [100], t = 0.035; edge 2 from (1, 1) [101] to (0, 1) [1], t = 0.975.
    // (u, v) -> (u, j, v).
    ExpectPoint(s[4].p0, (3.5 - 0.0) / 100.0, 0, 0);
    ExpectPoint(s[4].p1, 1.0 + ((3.5 - 101.0) / (1.0 - 101.0)) * -1.0, 0, 1);
    // Direction 2, slice k = 0, cell (i, j) = (0, 0), case 1: edge 0 from (0, 0) [0] to
    // (1, 0) [100]; edge 3 from (0, 1) [10] to (0, 0) [0]. (u, v) -> (u, v, k).
    ExpectPoint(s[8].p0, 0.035, 0, 0);
    ExpectPoint(s[8].p1, 0, 1.0 + 0.65 * -1.0, 0);
}

TEST(BuildContours, MatchesCellByCellTracingOnRandomGrids) {
    // Values on a coarse lattice, so that many equal the levels, with NaNs;
    // both maps, a GRD map among them, sizes that leave partial tasks.
    auto scene = std::make_unique<CDensityScene>();
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pick(0, 40);
    auto value = [&](int, int, int) {
        const int v = pick(rng);
        return v == 0 ? std::numeric_limits<float>::quiet_NaN() : float(v) / 4.0f;
    };
    const float levels0[3] = {2.5f, 5.0f, 7.25f};
    const float levels1[3] = {9.0f, 1.5f, 4.0f};  // not ascending
    SetMap(*scene, 0, 37, 21, 45, value, levels0);
    SetMap(*scene, 1, 19, 33, 13, value, levels1);
    DensityMap& grd = scene->m_Model[1].m_Map;
    grd.m_iMapType = 1;
    const float ortho[9] = {5, 0, -1.5f, 0, 7, 0.25f, 0, 0, 4};
    std::copy(ortho, ortho + 9, grd.m_fOrtho);
    grd.m_fOriginShift[0] = 0.5f;
    scene->m_Model[0].m_Map.m_i2DMapHeight = 44;
    scene->m_Model[1].m_Map.m_i2DMapHeight = 6;
    for (int round = 0; round < 2; ++round) {  // the second rebuild reuses the space
        EXPECT_FALSE(BuildContours(*scene).overflow);
        for (int m = 0; m < 2; ++m) {
            for (int twoD = 0; twoD < 2; ++twoD) {
                const ContourSet& set =
                    twoD ? scene->m_Contours.m_contours2D[m] : scene->m_Contours.m_contours3D[m];
                for (int l = 0; l < 3; ++l) {
                    SCOPED_TRACE(testing::Message()
                                 << "map " << m << " 2D " << twoD << " level " << l);
                    const auto ref = test::ReferenceTrace(
                        *scene, m, l, twoD, scene->m_Model[m].m_Map.m_i2DMapHeight, UINT64_MAX);
                    ASSERT_EQ(set.m_iNcontourlines[l], ref.segments.size());
                    EXPECT_GT(ref.segments.size(), 0u);
                    for (std::size_t s = 0; s < ref.segments.size(); ++s)
                        ASSERT_TRUE(test::SameSegment(ref.segments[s], set.m_segments[l][s]))
                            << "segment " << s;
                }
            }
        }
        // Map 0 lies on the unit grid from the origin: every segment between
        // two slice starts lies in its slice's plane (several chunks per
        // slice of directions 1 and 2).
        const ContourSet& set = scene->m_Contours.m_contours3D[0];
        for (int l = 0; l < 3; ++l) {
            const std::vector<std::uint32_t>& starts = set.m_sliceStart[l];
            ASSERT_EQ(starts.size(), 37u + 21u + 45u + 1u);
            EXPECT_EQ(starts.back(), set.m_iNcontourlines[l]);
            EXPECT_TRUE(std::is_sorted(starts.begin(), starts.end()));
            std::size_t slice = 0;
            for (int dir = 0; dir < 3; ++dir)
                for (int at = 0; at < set.m_iSlices[dir]; ++at, ++slice)
                    for (std::uint32_t s = starts[slice]; s < starts[slice + 1]; ++s) {
                        ASSERT_EQ(set.m_segments[l][s].p0[dir], float(at)) << dir << " " << s;
                        ASSERT_EQ(set.m_segments[l][s].p1[dir], float(at)) << dir << " " << s;
                    }
        }
    }
}

TEST(BuildContours, SingleSliceMapGetsDirectionTwoOnlyAndTheSame2DMap) {
    auto scene = std::make_unique<CDensityScene>();
    const float levels[3] = {15, 150, 500};
    SetMap(*scene, 0, 3, 4, 1, IndexValue, levels);  // g = 100 i + 10 j
    BuildContours(*scene);
    const ContourSet& set3 = scene->m_Contours.m_contours3D[0];
    const ContourSet& set2 = scene->m_Contours.m_contours2D[0];
    // Level 15: only (0, 0) and (0, 1) lie below: cells (0, 0) (case 9) and (0, 1) (case 1).
    const std::uint64_t want = test::CountByCrossedEdges(scene->m_Model[0].m_Map, 2, 15);
    EXPECT_EQ(want, 2u);
    EXPECT_EQ(set3.m_iNcontourlines[0], want);
    EXPECT_EQ(set3.m_iNcontourlines[1], 3u);  // one per cell (1, j)
    EXPECT_EQ(set3.m_iNcontourlines[2], 0u);  // above the maximum 230
    for (int l = 0; l < 3; ++l) {
        ASSERT_EQ(set2.m_iNcontourlines[l], set3.m_iNcontourlines[l]);
        for (std::uint32_t s = 0; s < set2.m_iNcontourlines[l]; ++s)
            EXPECT_TRUE(test::SameSegment(set2.m_segments[l][s], set3.m_segments[l][s]));
    }
}

TEST(BuildContours, InvisibleLevelsKeepOnlyThe2DMap) {
    auto scene = std::make_unique<CDensityScene>();
    const float levels[3] = {150, 25, 3.5f};
    SetMap(*scene, 0, 3, 4, 5, IndexValue, levels);
    scene->m_Model[0].m_Map.m_bLevelVisible[0] = 0;
    BuildContours(*scene);
    EXPECT_EQ(scene->m_Contours.m_contours3D[0].m_iNcontourlines[0],
              31u);  // one visible level: all traced
    for (int l = 0; l < 3; ++l) scene->m_Model[0].m_Map.m_bLevelVisible[l] = 0;
    scene->m_Model[0].m_Map.m_b2DMapShown = 0;  // does not matter for tracing
    BuildContours(*scene);
    for (int l = 0; l < 3; ++l) {
        EXPECT_EQ(scene->m_Contours.m_contours3D[0].m_iNcontourlines[l], 0u);
        EXPECT_EQ(scene->m_Contours.m_contours2D[0].m_iNcontourlines[l],
                  test::ReferenceTrace(*scene, 0, l, true, 0, UINT64_MAX).segments.size());
    }
    EXPECT_EQ(scene->m_Contours.m_contours2D[0].m_iNcontourlines[0], 3u);
}

TEST(BuildContours, HeightIsLimitedToTheGrid) {
    auto scene = std::make_unique<CDensityScene>();
    const float levels[3] = {150, 125, 3.5f};
    SetMap(*scene, 0, 3, 4, 5, IndexValue, levels);
    const struct {
        int height, slice;
    } cases[] = {{-7, 0}, {0, 0}, {3, 3}, {4, 4}, {5, 4}, {1 << 30, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        scene->m_Model[0].m_Map.m_i2DMapHeight = c.height;
        BuildContours(*scene);
        EXPECT_EQ(scene->m_Model[0].m_Map.m_i2DMapHeight, c.height);  // the model is not changed
        for (int l = 0; l < 3; ++l) {
            const auto ref = test::ReferenceTrace(*scene, 0, l, true, c.slice, UINT64_MAX);
            const auto got = List(scene->m_Contours.m_contours2D[0], l);
            ASSERT_EQ(got.size(), ref.segments.size());
            for (std::size_t s = 0; s < got.size(); ++s)
                EXPECT_TRUE(test::SameSegment(got[s], ref.segments[s]));
        }
        // Level 3.5 crosses the slice only where g[0][0][k] = k is below it.
        EXPECT_EQ(scene->m_Contours.m_contours2D[0].m_iNcontourlines[2], c.slice <= 3 ? 1u : 0u);
    }
}

TEST(BuildContours, UnloadedAndEmptyMapsReadAsEmpty) {
    auto scene = std::make_unique<CDensityScene>();
    const float levels[3] = {150, 25, 3.5f};
    SetMap(*scene, 1, 3, 4, 5, IndexValue, levels);
    BuildContours(*scene);
    EXPECT_EQ(scene->m_Contours.m_contours3D[1].m_iNcontourlines[0], 31u);
    // Stale counters of an unloaded map are reset; so are those of an unloaded
    // secondary map that held contours before.
    scene->m_Contours.m_contours3D[0].m_iNcontourlines[2] = 77;
    scene->m_Contours.m_contours2D[0].m_iNcontourlines[0] = 5;
    scene->m_Model[1].m_bLoaded = 0;
    BuildContours(*scene);
    for (int m = 0; m < 2; ++m)
        for (int l = 0; l < 3; ++l) {
            EXPECT_EQ(scene->m_Contours.m_contours3D[m].m_iNcontourlines[l], 0u);
            EXPECT_EQ(scene->m_Contours.m_contours2D[m].m_iNcontourlines[l], 0u);
        }
    // Loaded maps with no cells, or out-of-range sizes, trace nothing and read nothing outside.
    const int sizes[][3] = {{0, 4, 5}, {3, 0, 5}, {3, 4, 0}, {-1, 4, 5}, {1, 1, 1}};
    for (const auto& n : sizes) {
        SetMap(*scene, 0, 3, 4, 5, IndexValue, levels);
        DensityMap& map = scene->m_Model[0].m_Map;
        map.m_iNx = n[0], map.m_iNy = n[1], map.m_iNz = n[2];
        EXPECT_FALSE(BuildContours(*scene).overflow);
        for (int l = 0; l < 3; ++l) {
            EXPECT_EQ(scene->m_Contours.m_contours3D[0].m_iNcontourlines[l], 0u);
            EXPECT_EQ(scene->m_Contours.m_contours2D[0].m_iNcontourlines[l], 0u);
        }
    }
}

TEST(BuildContours, LevelsOutsideTheValueRangeGiveNothing) {
    auto scene = std::make_unique<CDensityScene>();
    const float levels[3] = {-1, 0,
                             234.5f};  // 0 is the minimum: nothing is below it; 234 the maximum
    SetMap(*scene, 0, 3, 4, 5, IndexValue, levels);
    BuildContours(*scene);
    for (int l = 0; l < 3; ++l) {
        EXPECT_EQ(scene->m_Contours.m_contours3D[0].m_iNcontourlines[l], 0u);
        EXPECT_EQ(scene->m_Contours.m_contours2D[0].m_iNcontourlines[l], 0u);
    }
}

}  // namespace
}  // namespace vyr

namespace vyr {
namespace {

TEST(ContourBuilder, OneTwoAndFourThreadsGiveTheSameStoreBitForBit) {
    // Random grids as above; the lowered ceiling sends some lists through the
    // cell-by-cell guard, which must stop at the same cell whatever the threads.
    for (const std::uint32_t ceiling : {kContourCeiling, 1500u}) {
        for (const unsigned seed : {3u, 11u, 29u}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " ceiling " << ceiling);
            auto scene = std::make_unique<CDensityScene>();
            scene->m_Contours.m_iCeiling = ceiling;
            std::mt19937 rng(seed);
            std::uniform_int_distribution<int> pick(0, 40);
            auto value = [&](int, int, int) {
                const int v = pick(rng);
                return v == 0 ? std::numeric_limits<float>::quiet_NaN() : float(v) / 4.0f;
            };
            const float levels0[3] = {2.5f, 5.0f, 7.25f};
            const float levels1[3] = {9.0f, 1.5f, 4.0f};
            SetMap(*scene, 0, 33, 21, 45, value, levels0);
            SetMap(*scene, 1, 19, 30, 13, value, levels1);
            scene->m_Model[0].m_Map.m_i2DMapHeight = 40;
            scene->m_Model[1].m_Map.m_i2DMapHeight = 6;

            ContourBuilder single(1);
            ASSERT_EQ(single.Threads(), 1);
            single.Build(*scene);
            const StoreBytes reference = Snapshot(scene->m_Contours);
            EXPECT_EQ(reference.built.overflow, ceiling != kContourCeiling);
            for (const int threads : {2, 4}) {
                ContourBuilder builder(threads);
                ASSERT_EQ(builder.Threads(), threads);
                const std::uint64_t before = scene->m_Contours.m_generation;
                const BuildResult built = builder.Build(*scene);
                EXPECT_EQ(scene->m_Contours.m_generation, before + 1);
                const StoreBytes got = Snapshot(scene->m_Contours);
                EXPECT_EQ(built.overflow, reference.built.overflow) << threads << " threads";
                EXPECT_EQ(got.built.message, reference.built.message) << threads << " threads";
                ASSERT_EQ(got.lists.size(), reference.lists.size());
                for (std::size_t l = 0; l < got.lists.size(); ++l)
                    EXPECT_TRUE(got.lists[l] == reference.lists[l])
                        << threads << " threads, list " << l;
            }
        }
    }
}

TEST(ContourBuilder, UpdateRebuildsOnlyADirtySceneAndKeepsTheResult) {
    auto scene = std::make_unique<CDensityScene>();
    const float levels[3] = {150, 250, 350};
    SetMap(*scene, 0, 3, 4, 5, IndexValue, levels);
    scene->m_Contours.m_iCeiling = 10;  // direction 1 alone needs 16 segments at 150
    ASSERT_EQ(scene->m_Contours.m_generation, 0u);
    EXPECT_TRUE(UpdateContours(*scene));
    EXPECT_EQ(scene->m_bContoursDirty, 0);
    EXPECT_EQ(scene->m_Contours.m_generation, 1u);
    EXPECT_TRUE(scene->m_Contours.m_lastBuild.overflow);
    EXPECT_EQ(OverflowText(scene->m_Contours.m_lastBuild), OverflowMessage(1));
    EXPECT_FALSE(UpdateContours(*scene));  // up to date: nothing traced
    EXPECT_EQ(scene->m_Contours.m_generation, 1u);
    scene->m_bContoursDirty = 1;  // as a level change sets it
    scene->m_Contours.m_iCeiling = kContourCeiling;
    EXPECT_TRUE(UpdateContours(*scene));
    EXPECT_EQ(scene->m_Contours.m_generation, 2u);
    EXPECT_FALSE(scene->m_Contours.m_lastBuild.overflow);
    EXPECT_EQ(OverflowText(scene->m_Contours.m_lastBuild), "");
}

}  // namespace
}  // namespace vyr
