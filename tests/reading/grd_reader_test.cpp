#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "../model/map_text.h"
#include "../model/model_snapshot.h"
#include "model/geometry.h"
#include "model/scene.h"
#include "reading/map_readers.h"

namespace vyr {
namespace {

// Edges of 10 and right angles in fixed-width columns; the corner checks below depend on this
// size.
const std::string kCubicCell = "  10.00000  10.00000  10.00000   90.0000   90.0000   90.0000";

// Builds "1.0" to "n.0", so the value with index v reads back as v + 1 and a full grid's maximum
// is n.
std::vector<std::string> Values(int n) {
    std::vector<std::string> v;
    for (int i = 1; i <= n; ++i) v.push_back(std::to_string(i) + ".0");
    return v;
}

// m picks the model of the scene that receives the map; the default 0 fills m_Model[0].
ReadResult ReadGrdText(CDensityScene& scene, const std::string& text, int m = 0) {
    std::istringstream in(text);
    return ReadGrdStream(scene, in, "t.grd", m);
}

TEST(GrdReader, TwoByTwoByTwoInFileOrderWithKFastest) {
    CDensityScene scene;
    std::vector<std::string> values = Values(8);
    // Text after the number on its line is ignored, and the value still reads as 6.
    values[5] = " 6.0E+00 trailing";  // [1][0][1], line 9 of the file
    const ReadResult r = ReadGrdText(scene, test::GrdText(kCubicCell, "2 2 2", values));
    ASSERT_TRUE(r.ok) << r.error;
    const DensityMap& map = scene.m_Model[0].m_Map;
    EXPECT_EQ(map.m_iMapType, 1);
    // Values fill the grid with k fastest, then j, then i, so the cell [i][j][k] takes index 4i +
    // 2j + k. For example, [1][0][1] is index 5 and holds 6.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k) EXPECT_EQ(map.m_fGrid[i][j][k], 1 + 4 * i + 2 * j + k);
    EXPECT_EQ(map.m_fOriginShift[1], 0.5f);
    EXPECT_EQ(map.m_fAxis[2][1], 0.1f);
    EXPECT_EQ(map.m_fAxis[2][2], 1.0f);
    EXPECT_EQ(map.m_fMin, 1.0f);
    EXPECT_EQ(map.m_fMax, 8.0f);
    // The second level lies 40 % of the range above the minimum: 1 + 0.4 * (8 - 1) = 3.8, compared
    // as the float of that double.
    EXPECT_EQ(map.m_fLevel[1], static_cast<float>(1 + 0.4 * 7));
    // A density file brings no atoms and no bonds.
    EXPECT_EQ(scene.m_Model[0].m_Structure.m_iNatoms, 0);
    EXPECT_EQ(scene.m_Model[0].m_Structure.m_iNbonds, 0);
    // A cubic cell of 10: the corners run from (-5, -5, -5) to (5, 5, 5).
    for (int c = 0; c < 8; ++c)
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(std::abs(scene.m_fCellCorner[c][a]), 5.0f, 1e-5);
    EXPECT_NEAR(scene.m_fCellCorner[0][0], -5.0f, 1e-5);
    EXPECT_NEAR(scene.m_fCellCorner[6][2], 5.0f, 1e-5);
    EXPECT_NEAR(scene.m_fCellCorner[1][0], 5.0f, 1e-5);
    EXPECT_NEAR(scene.m_fCellCorner[3][1], 5.0f, 1e-5);
    EXPECT_NEAR(scene.m_fCellCorner[4][1], -5.0f, 1e-5);
}

TEST(GrdReader, AtomsOfAnEarlierReadAreGone) {
    CDensityScene scene;
    test::LoadShippedElements(scene);
    std::istringstream fou(test::FouText().Text());
    // The FOU read leaves one bond, so the checks below show that the GRD read empties a filled
    // structure.
    ASSERT_TRUE(ReadFouStream(scene, fou, "t.fou", 0).ok);
    ASSERT_EQ(scene.m_Model[0].m_Structure.m_iNbonds, 1);
    ASSERT_TRUE(ReadGrdText(scene, test::GrdText(kCubicCell, "2 2 2", Values(8))).ok);
    EXPECT_EQ(scene.m_Model[0].m_Structure.m_iNatoms, 0);
    EXPECT_EQ(scene.m_Model[0].m_Structure.m_iNbonds, 0);
}

TEST(GrdReader, CrLfAndLfGiveIdenticalModels) {
    CDensityScene scene;
    std::vector<std::string> values;
    // Sixty values in D-exponent form; for example, n = 1 gives "-3.630000D-1".
    for (int n = 0; n < 3 * 4 * 5; ++n) values.push_back(std::to_string(n * 0.37 - 4) + "D-1");
    const std::string lf = test::GrdText("4.9 4.9 5.4 90 90 120", "3 4 5", values);
    // The same lines rejoined with CRLF; the all-ones count keeps every line.
    const std::string crlf = test::JoinLines(test::SplitLines(lf), ~std::size_t{0}, "\r\n");
    ASSERT_TRUE(ReadGrdText(scene, lf, 0).ok);
    // Reading into the second model lets both results sit side by side for SameModel.
    ASSERT_TRUE(ReadGrdText(scene, crlf, 1).ok);
    EXPECT_TRUE(test::SameModel(scene.m_Model[0], scene.m_Model[1]));
}

TEST(GrdReader, BadInputFailsWithPlaceAndCauseAndChangesNothing) {
    struct Bad {
        std::string text, error;
    };
    const std::string full = test::GrdText(kCubicCell, "2 2 2", Values(8));
    // Counting stops at the first token that is not a number, so the nan line reports 4 of six.
    // The grid-size errors name the axis and the size as read.
    const Bad bad[] = {
        {test::GrdText("10 10 10 90 90", "2 2 2", Values(8)),
         "t.grd: line 2: expected six cell parameters a b c alpha beta gamma, found 5"},
        {test::GrdText("10 10 10 90 nan 90", "2 2 2", Values(8)),
         "t.grd: line 2: expected six cell parameters a b c alpha beta gamma, found 4"},
        {test::GrdText(kCubicCell, "2 2", Values(8)),
         "t.grd: line 3: expected three grid sizes nx ny nz, found 2"},
        {test::GrdText(kCubicCell, "2 2 151", Values(8)),
         "t.grd: line 3: grid size 151 along the third axis exceeds the limit of 150"},
        {test::GrdText(kCubicCell, "2 -1 2", Values(8)),
         "t.grd: line 3: grid size -1 along the second axis is negative"},
        {test::GrdText(kCubicCell, "0 2 2", {}),
         "t.grd: line 3: grid size 0 along the first axis: the map has no grid point"},
        // Cells that make no cell.
        {test::GrdText("10 10 10 150 150 150", "2 2 2", Values(8)),
         "t.grd: line 2: cell angles alpha = 150, beta = 150, gamma = 150 make no cell"},
        {test::GrdText("10 10 10 90 90 0", "2 2 2", Values(8)),
         "t.grd: line 2: cell angle gamma = 0 is not between 0 and 180 degrees"},
        {test::GrdText("10 10 10 90 180 90", "2 2 2", Values(8)),
         "t.grd: line 2: cell angle beta = 180 is not between 0 and 180 degrees"},
        {test::GrdText("0 0 0 0 0 0", "2 2 2", Values(8)),
         "t.grd: line 2: cell edge a = 0 is not positive"},
        {test::GrdText("10 -5 10 90 90 90", "2 2 2", Values(8)),
         "t.grd: line 2: cell edge b = -5 is not positive"},
        {test::GrdText("3e38 3e38 3e38 90 90 90", "2 2 2", Values(8)),
         "t.grd: line 2: the orthogonalisation matrix has no finite inverse"},
        {test::JoinLines(test::SplitLines(full), 9),
         "t.grd: ends at line 9, inside the grid, after 6 of its 8 values"},
        {test::JoinLines(test::SplitLines(full), 2),
         "t.grd: ends at line 2, inside the header (lines 1 to 3)"},
    };
    CDensityScene scene;
    // A good read into model 1 comes first, so each failure must leave a loaded map exactly as it
    // was.
    ASSERT_TRUE(ReadGrdText(scene, full, 1).ok);
    // Cleared before the snapshot, so the baseline holds a scene whose contours are marked up to
    // date.
    scene.m_bContoursDirty = 0;
    const test::SceneSnapshot before(scene);
    for (const Bad& b : bad) {
        const ReadResult r = ReadGrdText(scene, b.text, 1);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, b.error);
        EXPECT_TRUE(before.Matches(scene)) << b.error;
    }
}

TEST(GrdReader, ValuesThatAreNoNumbersReadAsZeroWithOneWarning) {
    CDensityScene scene;
    std::vector<std::string> values = Values(8);
    values[2] = "********";  // line 6
    values[5] = "  ******";
    values[6] = "";
    const ReadResult r = ReadGrdText(scene, test::GrdText(kCubicCell, "2 2 2", values));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(scene.m_Model[0].m_Map.m_fGrid[0][1][0], 0.0f);
    EXPECT_EQ(scene.m_Model[0].m_Map.m_fGrid[0][1][1], 4.0f);
    EXPECT_EQ(r.warnings,
              std::vector<std::string>{
                  "t.grd: 3 values are not numbers and were read as 0, the first on line 6"});
}

TEST(GrdReader, NothingAfterTheLastValueIsRead) {
    CDensityScene scene;
    std::vector<std::string> values = Values(8);
    values.push_back("garbage that is not a value");
    // Lines after the eighth value are never read, or 999 would become the maximum.
    values.push_back("999");
    ASSERT_TRUE(ReadGrdText(scene, test::GrdText(kCubicCell, "2 2 2", values)).ok);
    EXPECT_EQ(scene.m_Model[0].m_Map.m_fMax, 8.0f);
}

}  // namespace
}  // namespace vyr
