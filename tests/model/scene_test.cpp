/*
 * Checks a newly constructed scene. Contours are marked dirty and nothing is loaded, while the
 * unit cell and molecule are shown. Both models start empty, and the contour sets come with preset
 * level colours and capacities.
 */
#include "model/scene.h"

#include <gtest/gtest.h>

namespace vyr {
namespace {

TEST(Scene, StartsEmptyWithDefaultsAndLevelColours) {
    CDensityScene scene;
    EXPECT_EQ(scene.m_bContoursDirty, 1);
    EXPECT_EQ(scene.m_bMapLoaded, 0);
    EXPECT_EQ(scene.m_bUnitCellVisible, 1);
    EXPECT_EQ(scene.m_bMoleculeVisible, 1);
    for (const MapModel& model : scene.m_Model) {
        EXPECT_EQ(model.m_bLoaded, 0);
        EXPECT_EQ(model.m_Map.m_iNx, 0);
        EXPECT_EQ(model.m_Structure.m_iNatoms, 0);
        // The grid storage reaches index 149 on each axis and starts at zero.
        EXPECT_EQ(model.m_Map.m_fGrid[149][149][149], 0.0f);
    }
    const auto& c = scene.m_Contours.m_contours3D;
    EXPECT_EQ(c[0].m_levelColor[0][1], 1.0f);  // primary level 1 green
    EXPECT_EQ(c[1].m_levelColor[2][0], 1.0f);  // secondary level 3 magenta
    EXPECT_EQ(c[1].m_levelColor[2][2], 1.0f);
    // Level 3's line capacity starts at MAXCONTOURLINES.
    EXPECT_EQ(c[0].m_iCapacity[2], static_cast<unsigned>(MAXCONTOURLINES));
}

}  // namespace
}  // namespace vyr
