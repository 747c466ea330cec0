/*
 * Checks LegendEntries, which lists each loaded map by its file's base name with its visible
 * levels, each as a text and a contour colour. A level's text is its raw value, then its distance
 * from the map mean in sigmas, signed, with two decimals.
 */
#include "view/legend.h"

#include <gtest/gtest.h>

#include <sstream>

#include "../model/map_text.h"
#include "model/scene.h"
#include "reading/map_readers.h"

namespace vyr {
namespace {

TEST(Legend, LoadedMapsByFileNameWithTheirVisibleLevels) {
    CDensityScene scene;
    EXPECT_TRUE(LegendEntries(scene).empty());
    std::istringstream in(test::FouText().Text());
    // The map goes into slot 1, and slot 0 stays unread.
    ASSERT_TRUE(ReadFouStream(scene, in, "/some/folder/first.fou", 1).ok);
    DensityMap& map = scene.m_Model[1].m_Map;
    map.m_dMean = 1, map.m_dSigma = 0.5;
    // With mean 1 and sigma 0.5, level 2.5 is (2.5 - 1) / 0.5 = +3.00 and level -0.25 is -2.50.
    map.m_fLevel[0] = 2.5f, map.m_fLevel[2] = -0.25f;
    // Hiding level 1 drops it, while the remaining levels keep their original indices.
    map.m_bLevelVisible[1] = 0;

    const std::vector<LegendMap> entries = LegendEntries(scene);
    ASSERT_EQ(entries.size(), 1u);  // the primary map was never read
    EXPECT_EQ(entries[0].map, 1);
    EXPECT_EQ(entries[0].name, "first.fou");
    ASSERT_EQ(entries[0].levels.size(), 2u);
    EXPECT_EQ(entries[0].levels[0].level, 0);
    EXPECT_EQ(entries[0].levels[0].text, "2.5  +3.00\xCF\x83");
    EXPECT_EQ(entries[0].levels[1].level, 2);
    EXPECT_EQ(entries[0].levels[1].text, "-0.25  -2.50\xCF\x83");
    // The colour is taken from the 3D contour set of the same map and level.
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(entries[0].levels[1].color[c],
                  scene.m_Contours.m_contours3D[1].m_levelColor[2][c]);
}

}  // namespace
}  // namespace vyr
