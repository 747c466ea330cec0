#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "contour_test_util.h"

namespace vyr {
namespace {

using test::SetMap;

float IndexValue(int i, int j, int k) {
    return float(100 * i + 10 * j + k);
}

constexpr const char* kMsg0 = "iNcontourlines[i]+2)>MAXCONTOURLINES !!";
constexpr const char* kMsg1 = "g_iNcontourlines[i]+2)>MAXCONTOURLINES !!";
constexpr const char* kMsg2 = "m_iNcontourlines[i]+2)>MAXCONTOURLINES !!";

// Both maps on the index grid g = 100 i + 10 j + k (3 x 4 x 5). Level 150 gives
// 16 segments in direction 1 then 15 in direction 2; level 4.5 gives 4 + 4 + 5
// and level 3.5 4 + 4 + 4, one per cell at the start of each slice. The 2D map
// at height 0 holds 3 (level 150) and 1 (levels 4.5 and 3.5).
std::unique_ptr<CDensityScene> TwoIndexMaps() {
    auto scene = std::make_unique<CDensityScene>();
    const float levels0[3] = {150, 4.5f, 3.5f};
    const float levels1[3] = {3.5f, 150, 4.5f};
    SetMap(*scene, 0, 3, 4, 5, IndexValue, levels0);
    SetMap(*scene, 1, 3, 4, 5, IndexValue, levels1);
    return scene;
}

// Compares every list of the store with cell-by-cell tracing under the same
// ceiling and returns the message the first stop in tracing order gives.
std::string CheckAgainstReference(const CDensityScene& scene, std::uint64_t ceiling) {
    int first = 99;
    for (int m = 0; m < 2; ++m)
        for (int twoD = 0; twoD < 2; ++twoD)
            for (int l = 0; l < 3; ++l) {
                SCOPED_TRACE(testing::Message() << "map " << m << " 2D " << twoD << " level " << l);
                const ContourSet& set =
                    twoD ? scene.m_Contours.m_contours2D[m] : scene.m_Contours.m_contours3D[m];
                const auto ref = test::ReferenceTrace(scene, m, l, twoD, 0, ceiling);
                EXPECT_EQ(set.m_iNcontourlines[l], ref.segments.size());
                for (std::size_t s = 0;
                     s < std::min<std::size_t>(ref.segments.size(), set.m_iNcontourlines[l]); ++s)
                    EXPECT_TRUE(test::SameSegment(set.m_segments[l][s], ref.segments[s])) << s;
                if (ref.stoppedDirection >= 0)
                    first = std::min(first, 4 * m + (twoD ? 3 : ref.stoppedDirection));
            }
    if (first == 99) return "";
    return first % 4 == 0 ? kMsg0 : first % 4 == 1 ? kMsg1 : kMsg2;
}

TEST(ContourCapacity, GuardStopsAListAtTheCeilingAndTheRestGoesOn) {
    // ceiling, segments kept in map 0's level-150 list, whether any list stops,
    // the message (the first stop in the order map, direction 0, 1, 2, 2D map).
    const struct {
        std::uint32_t ceiling, kept150;
        const char* message;
    } cases[] = {
        {1000, 31, ""},
        {34, 31, ""},
        {33, 31, ""},     // 31 + 2 >= 33 is never tested: no cell after the last
        {20, 18, kMsg2},  // stops before cell (1, 2) of slice k = 0
        {19, 17, kMsg2},
        {18, 16, kMsg2},  // the first direction-2 cell meets the guard, though it yields nothing
        {15, 13, kMsg1},  // level 4.5 keeps all 13 but meets the guard in direction 2
        {10, 8, kMsg1},
        {5, 3, kMsg0},  // level 4.5 stops in direction 0 first
        {2, 0, kMsg0},
        {0, 0, kMsg0},
    };
    auto scene = TwoIndexMaps();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ceiling);
        scene->m_Contours.m_iCeiling = c.ceiling;
        const BuildResult r = BuildContours(*scene);
        EXPECT_EQ(r.overflow, *c.message != '\0');
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(scene->m_Contours.m_contours3D[0].m_iNcontourlines[0], c.kept150);
        EXPECT_EQ(CheckAgainstReference(*scene, c.ceiling), r.message);
    }
    // A 2D list that reaches ceiling - 2 with its very last cell keeps it all.
    scene->m_Contours.m_iCeiling = 5;
    BuildContours(*scene);
    EXPECT_EQ(scene->m_Contours.m_contours2D[0].m_iNcontourlines[0], 3u);
    scene->m_Contours.m_iCeiling = 4;
    BuildContours(*scene);
    EXPECT_EQ(scene->m_Contours.m_contours2D[0].m_iNcontourlines[0], 2u);
    // With room again, the next rebuild is complete.
    scene->m_Contours.m_iCeiling = kContourCeiling;
    EXPECT_FALSE(BuildContours(*scene).overflow);
    EXPECT_EQ(scene->m_Contours.m_contours3D[0].m_iNcontourlines[0], 31u);
}

TEST(ContourCapacity, OnlyTheSecondaryMapOverflowing) {
    auto scene = TwoIndexMaps();
    DensityMap& map0 = scene->m_Model[0].m_Map;
    map0.m_fLevel[0] = map0.m_fLevel[1] = map0.m_fLevel[2] = 500;  // nothing to trace
    scene->m_Contours.m_iCeiling = 12;
    const BuildResult r = BuildContours(*scene);
    EXPECT_TRUE(r.overflow);
    EXPECT_EQ(r.message, kMsg1);  // map 1, level 150, direction 1
    EXPECT_EQ(scene->m_Contours.m_contours3D[1].m_iNcontourlines[1], 10u);
    EXPECT_EQ(scene->m_Contours.m_contours3D[1].m_iNcontourlines[0],
              12u - 2u);  // 3.5: 4 + 4 + 2, stopped in direction 2
    EXPECT_EQ(CheckAgainstReference(*scene, 12), r.message);
}

TEST(ContourCapacity, ListsGrowPastTheInitialSlotsAndKeepTheirSpace) {
    // Uniform noise around level 0.5: about one segment per cell, some 1.3
    // million for level 0, far past MAXCONTOURLINES.
    auto scene = std::make_unique<CDensityScene>();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> noise(0, 1);
    const float levels[3] = {0.5f, 2, -1};
    SetMap(
        *scene, 0, 150, 150, 20, [&](int, int, int) { return noise(rng); }, levels);
    const DensityMap& map = scene->m_Model[0].m_Map;
    const ContourSet& set = scene->m_Contours.m_contours3D[0];
    EXPECT_FALSE(BuildContours(*scene).overflow);
    std::uint64_t want = 0;
    for (int dir = 0; dir < 3; ++dir) want += test::CountByCrossedEdges(map, dir, 0.5);
    ASSERT_GT(want, std::uint64_t{2} * MAXCONTOURLINES);
    EXPECT_EQ(set.m_iNcontourlines[0], want);
    EXPECT_GE(set.m_iCapacity[0], want);
    EXPECT_EQ(set.m_iCapacity[1], std::uint32_t(MAXCONTOURLINES));  // the others did not grow
    const auto ref = test::ReferenceTrace(*scene, 0, 0, false, 0, UINT64_MAX);
    ASSERT_EQ(ref.segments.size(), want);
    for (std::size_t s = 0; s < ref.segments.size(); ++s)
        ASSERT_TRUE(test::SameSegment(ref.segments[s], set.m_segments[0][s])) << s;
    // A later rebuild reuses the grown list while it needs more than half of it.
    const ContourSegment* grown = set.m_segments[0];
    const std::uint32_t capacity = set.m_iCapacity[0];
    const auto countAt = [&](float level) {
        std::uint64_t n = 0;
        for (int dir = 0; dir < 3; ++dir) n += test::CountByCrossedEdges(map, dir, level);
        return n;
    };
    scene->m_Model[0].m_Map.m_fLevel[0] = 0.45f;
    ASSERT_GT(countAt(0.45f), capacity / 2);
    BuildContours(*scene);
    EXPECT_EQ(set.m_segments[0], grown);
    EXPECT_EQ(set.m_iCapacity[0], capacity);
    EXPECT_EQ(set.m_iNcontourlines[0], countAt(0.45f));
    // One that needs little gives the memory back, and still holds every segment.
    scene->m_Model[0].m_Map.m_fLevel[0] = 0.01f;
    ASSERT_LT(countAt(0.01f), std::uint64_t{MAXCONTOURLINES});
    BuildContours(*scene);
    EXPECT_EQ(set.m_iCapacity[0], std::uint32_t(MAXCONTOURLINES));
    EXPECT_EQ(set.m_grown[0], nullptr);
    EXPECT_EQ(set.m_iNcontourlines[0], countAt(0.01f));
    const auto small = test::ReferenceTrace(*scene, 0, 0, false, 0, UINT64_MAX);
    ASSERT_EQ(small.segments.size(), set.m_iNcontourlines[0]);
    for (std::size_t s = 0; s < small.segments.size(); ++s)
        ASSERT_TRUE(test::SameSegment(small.segments[s], set.m_segments[0][s])) << s;
}

TEST(ContourCapacity, ReserveSegmentsGrowsInStepsAndGivesBackASurplus) {
    ContourStore store;
    ContourSet& set = store.m_contours2D[1];
    ContourSegment* initial = set.m_segments[2];
    ContourSegment* neighbour = set.m_segments[1];
    constexpr std::uint32_t kStep = kContourGrowthStep;
    struct Case {
        std::uint32_t count;
        std::uint32_t capacity;  // after the reservation
    };
    const Case cases[] = {
        {MAXCONTOURLINES, MAXCONTOURLINES},  // the initial slots suffice
        {MAXCONTOURLINES + 1, kStep},        // grown by one step
        {100, MAXCONTOURLINES},              // back to the initial slots
        {3 * kStep + 5, 4 * kStep},          // steps
        {2 * kStep + 1, 4 * kStep},          // more than half: kept
        {2 * kStep, 2 * kStep},              // half: a smaller block
        {kStep / 2 + 1, kStep},              // half, one step: still one step
        {kStep / 2, kStep},                  // half, but beyond the initial slots: kept
        {MAXCONTOURLINES, MAXCONTOURLINES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_TRUE(ReserveSegments(set, 2, c.count));
        EXPECT_EQ(set.m_iCapacity[2], c.capacity);
        EXPECT_EQ(set.m_grown[2] == nullptr, c.capacity == MAXCONTOURLINES);
        if (c.capacity == MAXCONTOURLINES) {
            EXPECT_EQ(set.m_segments[2], initial);
        }
        set.m_segments[2][c.capacity - 1].p1[2] = 1;  // the whole capacity is usable
    }
    EXPECT_EQ(set.m_segments[1], neighbour);
    EXPECT_EQ(set.m_iCapacity[1], std::uint32_t(MAXCONTOURLINES));
}

}  // namespace
}  // namespace vyr
