// The example maps traced at their default levels, against the figures of
// their JSON files (computed by an independent program) and against segment
// counts taken here from crossed grid edges.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "contour_test_util.h"
#include "reading/map_readers.h"

namespace vyr {
namespace {

class ExampleMapContours : public ::testing::TestWithParam<const char*> {};

TEST_P(ExampleMapContours, CountsMatchTheIndependentFigures) {
    const std::string path = std::string(VYR_EXAMPLES_DIR) + "/" + GetParam();
    std::ifstream jsonFile(path + ".json");
    ASSERT_TRUE(jsonFile) << path << ".json";
    const nlohmann::json figures = nlohmann::json::parse(jsonFile);

    auto scene = std::make_unique<CDensityScene>();
    // The map as secondary, a second copy as primary: both are traced together.
    for (int m : {1, 0}) {
        const ReadResult read = ReadMapFile(*scene, path, m);
        ASSERT_TRUE(read.ok) << read.error;
    }
    const DensityMap& map = scene->m_Model[1].m_Map;
    ASSERT_EQ(map.m_iNx, figures["nx"].get<int>());
    ASSERT_EQ(map.m_iNz, figures["nz"].get<int>());
    EXPECT_FALSE(BuildContours(*scene).overflow);
    for (int l = 0; l < 3; ++l) {
        SCOPED_TRACE(testing::Message() << "level " << l);
        const auto& want = figures["segments"][l];
        ASSERT_EQ(map.m_fLevel[l], want["level"].get<float>());
        const std::uint64_t dirs[3] = {want["dir0"].get<std::uint64_t>(),
                                       want["dir1"].get<std::uint64_t>(),
                                       want["dir2"].get<std::uint64_t>()};
        for (int dir = 0; dir < 3; ++dir)
            EXPECT_EQ(test::CountByCrossedEdges(map, dir, map.m_fLevel[l]), dirs[dir])
                << "direction " << dir;
        for (int m = 0; m < 2; ++m) {
            EXPECT_EQ(scene->m_Contours.m_contours3D[m].m_iNcontourlines[l],
                      dirs[0] + dirs[1] + dirs[2]);
            EXPECT_EQ(scene->m_Contours.m_contours2D[m].m_iNcontourlines[l],
                      want["slice2d_k0"].get<std::uint64_t>());
        }
    }
    // The 2D map at the middle plane.
    const int kmid = figures["kmid"].get<int>();
    scene->m_Model[1].m_Map.m_i2DMapHeight = kmid;
    BuildContours(*scene);
    for (int l = 0; l < 3; ++l) {
        const auto& want = figures["segments"][l];
        EXPECT_EQ(scene->m_Contours.m_contours2D[1].m_iNcontourlines[l],
                  want["slice2d_kmid"].get<std::uint64_t>());
        EXPECT_EQ(scene->m_Contours.m_contours2D[1].m_iNcontourlines[l],
                  test::CountByCrossedEdges(map, 2, map.m_fLevel[l], kmid));
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleMapContours,
                         ::testing::Values("lidocaine_menthol_rho_64x60x68.fou",
                                           "lidocaine_menthol_omit_O7_N32_64x60x68.fou",
                                           "lidocaine_menthol_rho_31x49x80.grd",
                                           "quartz_SiO2_rho_40x42x44.grd",
                                           "quartz_SiO2_rho_48x46x50.fou", "tiny_ijk_3x3x3.fou",
                                           "tiny_1to8_2x2x2.grd"));

// The tiny FOU by hand: g = 100 i + 10 j + k on 3 x 3 x 3 points with grid
// point (i, j, k) at Cartesian (i, j, k). Level 22.2 lies between the plane
// i = 0 (0 .. 22) and i = 1, so no slice i = const is crossed and every slice
// j = const and k = const has one crossed cell row of two cells.
TEST(ExampleMapContours, TinyFouSegmentsByHand) {
    auto scene = std::make_unique<CDensityScene>();
    const ReadResult read =
        ReadMapFile(*scene, std::string(VYR_EXAMPLES_DIR) + "/tiny_ijk_3x3x3.fou", 0);
    ASSERT_TRUE(read.ok) << read.error;
    BuildContours(*scene);
    const auto segs = test::List(scene->m_Contours.m_contours3D[0], 0);
    ASSERT_EQ(segs.size(), 12u);
    const double level = scene->m_Model[0].m_Map.m_fLevel[0];
    // Direction 1, slice j = 0, cell (i, k) = (0, 0): case 9, edge 0 from g = 0
    // to 100 and edge 2 from g[1][0][1] = 101 back to g[0][0][1] = 1.
    EXPECT_EQ(segs[0].p0[0], float(level / 100.0));
    EXPECT_EQ(segs[0].p0[1], 0.0f);
    EXPECT_EQ(segs[0].p0[2], 0.0f);
    EXPECT_EQ(segs[0].p1[0], float(1.0 + (level - 101.0) / (1.0 - 101.0) * -1.0));
    EXPECT_EQ(segs[0].p1[2], 1.0f);
    // Direction 2 starts at segment 6: slice k = 0, cell (0, 0), case 9 in (i, j).
    EXPECT_EQ(segs[6].p0[0], float(level / 100.0));
    EXPECT_EQ(segs[6].p1[1], 1.0f);
    EXPECT_EQ(segs[6].p1[2], 0.0f);
}

}  // namespace
}  // namespace vyr
