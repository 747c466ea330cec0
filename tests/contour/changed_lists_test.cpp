// A level change retraces only the lists it touches, and the store comes out
// as a build of every list from the same scene would leave it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contour_test_util.h"

namespace vyr {
namespace {

using test::SetMap;
using test::Snapshot;
using test::StoreBytes;

// Two overlapping waves: every level crosses many cells in all directions.
float Waves(int i, int j, int k) {
    return std::sin(0.7f * float(i)) + std::cos(0.5f * float(j)) + std::sin(0.3f * float(k + i));
}
float Ripples(int i, int j, int k) {
    return std::cos(0.9f * float(i + j)) * std::sin(0.4f * float(k));
}

constexpr float kLevels0[3] = {-1.0f, 0.2f, 1.3f};
constexpr float kLevels1[3] = {-0.4f, 0.1f, 0.5f};

void SetMaps(CDensityScene& scene) {
    SetMap(scene, 0, 23, 17, 19, Waves, kLevels0);
    SetMap(scene, 1, 14, 21, 11, Ripples, kLevels1);
    scene.m_Model[0].m_Map.m_i2DMapHeight = 7;
    scene.m_Model[1].m_Map.m_i2DMapHeight = 3;
}

// What a build of every list makes of the levels, visibility and heights of `from`.
StoreBytes FullBuildOf(const CDensityScene& from, std::uint32_t ceiling = kContourCeiling) {
    auto scene = std::make_unique<CDensityScene>();
    SetMaps(*scene);
    scene->m_Contours.m_iCeiling = ceiling;
    for (int m = 0; m < 2; ++m) {
        const DensityMap& a = from.m_Model[m].m_Map;
        DensityMap& b = scene->m_Model[m].m_Map;
        for (int l = 0; l < 3; ++l) {
            b.m_fLevel[l] = a.m_fLevel[l];
            b.m_bLevelVisible[l] = a.m_bLevelVisible[l];
        }
        b.m_i2DMapHeight = a.m_i2DMapHeight;
        b.m_b2DMapShown = a.m_b2DMapShown;
    }
    BuildContours(*scene);
    return Snapshot(scene->m_Contours);
}

// The revisions of the 12 lists, 3D then 2D, map by map, level by level.
std::vector<std::uint64_t> Revisions(const ContourStore& store) {
    std::vector<std::uint64_t> out;
    for (const ContourSet* sets : {store.m_contours3D, store.m_contours2D})
        for (int m = 0; m < 2; ++m)
            for (int l = 0; l < 3; ++l) out.push_back(sets[m].m_revision[l]);
    return out;
}

// List index in Revisions and Snapshot order.
constexpr int List3D(int m, int l) {
    return 3 * m + l;
}
constexpr int List2D(int m, int l) {
    return 6 + 3 * m + l;
}

void ExpectSameStore(const StoreBytes& got, const StoreBytes& want) {
    EXPECT_EQ(got.built.overflow, want.built.overflow);
    EXPECT_EQ(got.built.message, want.built.message);
    ASSERT_EQ(got.lists.size(), want.lists.size());
    for (std::size_t l = 0; l < got.lists.size(); ++l) {
        EXPECT_TRUE(got.lists[l] == want.lists[l]) << "list " << l;
        EXPECT_EQ(got.sliceStarts[l], want.sliceStarts[l]) << "list " << l;
    }
}

struct LevelChange {
    const char* what;
    std::function<void(CDensityScene&)> apply;
    std::vector<int> retraced;  // the lists written, in Revisions order
};

// Applied one after the other to one scene: each starts from the one before.
TEST(ChangedLists, EachLevelChangeRetracesOnlyItsListsAndMatchesAFullBuild) {
    auto map = [](CDensityScene& s, int m) -> DensityMap& { return s.m_Model[m].m_Map; };
    const std::vector<LevelChange> changes = {
        {"level 0 of map 0 moved",
         [&](CDensityScene& s) { map(s, 0).m_fLevel[0] = -0.6f; },
         {List3D(0, 0), List2D(0, 0)}},
        {"level 2 of map 1 moved",
         [&](CDensityScene& s) { map(s, 1).m_fLevel[2] = 0.7f; },
         {List3D(1, 2), List2D(1, 2)}},
        {"level 1 of map 0 hidden",
         [&](CDensityScene& s) { map(s, 0).m_bLevelVisible[1] = 0; },
         {}},
        {"a hidden level moved",
         [&](CDensityScene& s) { map(s, 0).m_fLevel[1] = 0.0f; },
         {List3D(0, 1), List2D(0, 1)}},
        {"level 1 of map 0 shown again",
         [&](CDensityScene& s) { map(s, 0).m_bLevelVisible[1] = 1; },
         {}},
        {"every level of map 1 hidden",
         [&](CDensityScene& s) {
             for (auto& v : map(s, 1).m_bLevelVisible) v = 0;
         },
         {List3D(1, 0), List3D(1, 1), List3D(1, 2)}},
        {"one level of map 1 shown",
         [&](CDensityScene& s) { map(s, 1).m_bLevelVisible[0] = 1; },
         {List3D(1, 0), List3D(1, 1), List3D(1, 2)}},
        {"2D map of map 0 moved up",
         [&](CDensityScene& s) { map(s, 0).m_i2DMapHeight = 12; },
         {List2D(0, 0), List2D(0, 1), List2D(0, 2)}},
        {"2D map hidden", [&](CDensityScene& s) { map(s, 1).m_b2DMapShown = 0; }, {}},
        {"the same height typed again",
         [&](CDensityScene& s) { map(s, 0).m_i2DMapHeight = 12; },
         {}},
        {"a height past the top, held to the top plane",
         [&](CDensityScene& s) { map(s, 1).m_i2DMapHeight = 40; },
         {List2D(1, 0), List2D(1, 1), List2D(1, 2)}},
        {"both maps at once",
         [&](CDensityScene& s) {
             map(s, 0).m_fLevel[2] = 1.1f;
             map(s, 1).m_fLevel[1] = -0.2f;
         },
         {List3D(0, 2), List3D(1, 1), List2D(0, 2), List2D(1, 1)}},
    };
    auto scene = std::make_unique<CDensityScene>();
    SetMaps(*scene);
    ASSERT_TRUE(UpdateContours(*scene));
    for (const LevelChange& change : changes) {
        SCOPED_TRACE(change.what);
        const std::vector<std::uint64_t> before = Revisions(scene->m_Contours);
        const std::uint64_t generation = scene->m_Contours.m_generation;
        change.apply(*scene);
        MarkLevelsChanged(*scene);
        EXPECT_EQ(scene->m_bContoursDirty, 0);
        ASSERT_TRUE(UpdateContours(*scene));
        EXPECT_EQ(scene->m_bLevelsDirty, 0);
        EXPECT_EQ(scene->m_Contours.m_generation, generation + 1);
        std::vector<std::uint64_t> expected = before;
        for (int list : change.retraced) expected[list] = generation + 1;
        EXPECT_EQ(Revisions(scene->m_Contours), expected);
        ExpectSameStore(Snapshot(scene->m_Contours), FullBuildOf(*scene));
        EXPECT_FALSE(UpdateContours(*scene));  // up to date: nothing traced
    }
}

// When the store cannot vouch for the lists it would keep, every list is traced.
TEST(ChangedLists, ALowerCeilingAnOverflowOrAMapChangeRetracesEveryList) {
    auto scene = std::make_unique<CDensityScene>();
    SetMaps(*scene);
    ASSERT_TRUE(UpdateContours(*scene));
    auto levelChange = [&](float level) {
        scene->m_Model[1].m_Map.m_fLevel[0] = level;
        MarkLevelsChanged(*scene);
        ASSERT_TRUE(UpdateContours(*scene));
    };
    auto everyList = [&](std::uint64_t generation) {
        for (std::uint64_t revision : Revisions(scene->m_Contours)) EXPECT_EQ(revision, generation);
    };

    // Lists kept from a higher ceiling may hold more than the new one allows.
    scene->m_Contours.m_iCeiling = 400;
    levelChange(-0.3f);
    everyList(2);
    ASSERT_TRUE(scene->m_Contours.m_lastBuild.overflow);
    ExpectSameStore(Snapshot(scene->m_Contours), FullBuildOf(*scene, 400));

    // After an overflow the first stop in tracing order may lie in any list.
    levelChange(-0.35f);
    everyList(3);
    ExpectSameStore(Snapshot(scene->m_Contours), FullBuildOf(*scene, 400));

    // A map read (it marks the contours dirty) with a level change.
    scene->m_Contours.m_iCeiling = kContourCeiling;
    scene->m_Model[0].m_Map.m_fGrid[3][4][5] += 2.0f;
    scene->m_bContoursDirty = 1;
    levelChange(-0.4f);
    everyList(4);
    EXPECT_FALSE(scene->m_Contours.m_lastBuild.overflow);
}

}  // namespace
}  // namespace vyr
