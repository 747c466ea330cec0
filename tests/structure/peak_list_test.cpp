/*
 * Checks how the cursor position becomes a peak. CanAddPeak needs a shown cursor and room in the
 * list. AddPeak copies the cursor into the next record and hides the cursor, so the same pick
 * cannot be added twice. ClearPeaks empties the list.
 */
#include "structure/peak_list.h"

#include <gtest/gtest.h>

#include "model/scene.h"

namespace vyr {
namespace {

TEST(PeakList, AddTakesTheCursorAndHidesIt) {
    CDensityScene scene;
    // A new scene has no cursor shown, so there is nothing to add.
    EXPECT_FALSE(CanAddPeak(scene));
    EXPECT_FALSE(HasPeaks(scene));
    scene.m_fCursor[0] = 1.5f;
    scene.m_fCursor[1] = -2;
    scene.m_fCursor[2] = 3;
    scene.m_bCursorShown = 1;
    EXPECT_TRUE(CanAddPeak(scene));
    ASSERT_TRUE(AddPeak(scene));
    EXPECT_EQ(scene.m_bCursorShown, 0);
    EXPECT_FALSE(CanAddPeak(scene));  // until the next pick
    ASSERT_EQ(scene.m_Peaks.m_iNatoms, 1);
    EXPECT_EQ(scene.m_Peaks.m_Atom[0].fCart[0], 1.5f);
    EXPECT_EQ(scene.m_Peaks.m_Atom[0].fCart[1], -2.0f);
    EXPECT_EQ(scene.m_Peaks.m_Atom[0].fCart[2], 3.0f);
    EXPECT_TRUE(HasPeaks(scene));
    ClearPeaks(scene);
    EXPECT_FALSE(HasPeaks(scene));
    EXPECT_EQ(scene.m_Peaks.m_iNatoms, 0);
}

TEST(PeakList, AFullListRefusesAndChangesNothing) {
    CDensityScene scene;
    scene.m_Peaks.m_iNatoms = MAXATOMS - 1;
    scene.m_bCursorShown = 1;
    EXPECT_TRUE(CanAddPeak(scene));
    ASSERT_TRUE(AddPeak(scene));
    EXPECT_EQ(scene.m_Peaks.m_iNatoms, MAXATOMS);
    scene.m_bCursorShown = 1;
    EXPECT_FALSE(CanAddPeak(scene));
    // Once the list is full, AddPeak returns false and leaves both the count and the shown cursor
    // as they were.
    EXPECT_FALSE(AddPeak(scene));
    EXPECT_EQ(scene.m_Peaks.m_iNatoms, MAXATOMS);
    EXPECT_EQ(scene.m_bCursorShown, 1);
}

}  // namespace
}  // namespace vyr
