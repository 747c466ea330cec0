/*
 * Checks the SHELX form of the peak list. FormatShelxPeaks turns fractional coordinates and
 * heights into Q atom lines with fixed columns. IsShelxPeakFile decides from the file ending
 * whether that form is used. SavePeakListFile writes either this form or the #EDIT form, depending
 * on that decision. A small whitespace parser reads the lines back as a refinement program would,
 * to show that the fields stay apart and keep their values.
 */
#include "structure/shelx_peaks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/scene.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;

// A SHELX atom line as a refinement program reads it: name, scattering factor
// number, x, y, z, occupancy, U, then the peak height, separated by blanks.
struct QLine {
    std::string name;
    int sfac = 0;
    double x = 0, y = 0, z = 0, occupancy = 0, u = 0, height = 0;
};

std::vector<QLine> ParseQLines(const std::string& text) {
    std::vector<QLine> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        QLine q;
        fields >> q.name >> q.sfac >> q.x >> q.y >> q.z >> q.occupancy >> q.u >> q.height;
        std::string rest;
        // Exactly eight fields must parse with nothing left over. Two columns run together, or a
        // stray field, would fail this check.
        EXPECT_TRUE(fields && !(fields >> rest)) << "'" << line << "'";
        lines.push_back(q);
    }
    return lines;
}

TEST(ShelxPeaks, LinesByColumns) {
    const float fracs[] = {0.5f, 0.25f, 0.125f, -0.123456f, 1.5f, 12.345678f};
    const double heights[] = {4.607, -0.4449};
    // Coordinates are rounded to five decimals, so 12.345678 becomes 12.34568. Heights are rounded
    // to two, so 4.607 becomes 4.61 and -0.4449 becomes -0.44. Occupancy 11.00000 and U 0.05 are
    // the same on every line.
    EXPECT_EQ(FormatShelxPeaks(fracs, heights, 2),
              // columns 1-4 name, 6 "1", 7-16, 17-26, 27-36 x y z, 37-54, 55-61 height
              "Q1   1   0.50000   0.25000   0.12500   11.00000   0.05   4.61\n"
              "Q2   1  -0.12346   1.50000  12.34568   11.00000   0.05  -0.44\n");
}

TEST(ShelxPeaks, RoundTripThroughAParser) {
    std::vector<float> fracs;
    std::vector<double> heights;
    // 1200 peaks are more than kMaxShelxPeaks, so the output stops at that count, and the names
    // still fit the four-character name column.
    for (int i = 0; i < 1200; ++i) {
        fracs.push_back(0.001f * i - 0.2f);
        fracs.push_back(0.37f + 0.0007f * i);
        fracs.push_back(1.0f - 0.00091f * i);
        heights.push_back(9.5 - 0.013 * i);
    }
    const std::vector<QLine> lines =
        ParseQLines(FormatShelxPeaks(fracs.data(), heights.data(), 1200));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kMaxShelxPeaks));  // names up to Q999
    for (int i = 0; i < kMaxShelxPeaks; ++i) {
        const QLine& q = lines[i];
        EXPECT_EQ(q.name, std::string("Q").append(std::to_string(i + 1)));
        EXPECT_LE(q.name.size(), 4u);
        EXPECT_EQ(q.sfac, 1);
        EXPECT_NEAR(q.x, fracs[3 * i], 5e-6);
        EXPECT_NEAR(q.y, fracs[3 * i + 1], 5e-6);
        EXPECT_NEAR(q.z, fracs[3 * i + 2], 5e-6);
        EXPECT_EQ(q.occupancy, 11.0);
        EXPECT_EQ(q.u, 0.05);
        // Two decimals allow an error of 0.005. The extra 1e-9 allows for the binary rounding of
        // the stored heights.
        EXPECT_NEAR(q.height, heights[i], 0.005 + 1e-9);  // two decimals
    }
}

TEST(ShelxPeaks, FormChosenByTheFileEnding) {
    struct Case {
        const char* name;
        bool shelx;
    } cases[] = {{"a.res", true}, {"a.INS", true}, {"dir.res/a.Res", true}, {"a.dat", false},
                 {"res", false},  {".res", true},  {"a.res.dat", false},    {"a.resx", false}};
    for (const Case& t : cases) EXPECT_EQ(IsShelxPeakFile(t.name), t.shelx) << t.name;
}

TEST(ShelxPeaks, SavingThePeakListByEnding) {
    const fs::path dir = fs::temp_directory_path() / ("vyr_shelx_" + std::to_string(getpid()));
    fs::create_directories(dir);
    auto scene = std::make_unique<CDensityScene>();
    // Primary map: a GRD cell of 10 A with 11 points per axis, value 1 + i,
    // linear, so the fitted value anywhere inside is exact.
    DensityMap& map = scene->m_Model[0].m_Map;
    map.m_iMapType = 1;
    map.m_iNx = map.m_iNy = map.m_iNz = 11;
    const float ortho[9] = {10, 0, 0, 0, 10, 0, 0, 0, 10};
    std::copy_n(ortho, 9, map.m_fOrtho);
    // The value grows linearly along x. Fraction 0.34 is grid point 3.4, which gives 1 + 3.4 =
    // 4.4, the height in the expected line.
    for (int i = 0; i < 11; ++i)
        for (int j = 0; j < 11; ++j)
            for (int k = 0; k < 11; ++k) map.m_fGrid[i][j][k] = 1.0f + i;
    AtomRecord& peak = scene->m_Peaks.m_Atom[0];
    peak.fCart[0] = 3.4f, peak.fCart[1] = 5.0f,
    peak.fCart[2] = 7.0f;  // fractional (0.34, 0.5, 0.7)
    scene->m_Peaks.m_iNatoms = 1;

    // The upper-case ".RES" still selects the SHELX form.
    const std::string res = (dir / "peaks.RES").string();
    ASSERT_TRUE(SavePeakListFile(*scene, res).ok);
    std::ifstream in(res);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "Q1   1   0.34000   0.50000   0.70000   11.00000   0.05   4.40\n");
    // A successful save stores the computed fractions back in the peak record, as the #EDIT form
    // does.
    EXPECT_FLOAT_EQ(peak.fFrac[0], 0.34f);

    const std::string dat = (dir / "peaks.dat").string();
    ASSERT_TRUE(SavePeakListFile(*scene, dat).ok);
    std::ifstream crystals(dat);
    std::string first;
    std::getline(crystals, first);
    EXPECT_EQ(first, "#EDIT");

    // A missing directory makes the SHELX save fail as well.
    EXPECT_FALSE(SavePeakListFile(*scene, (dir / "none" / "p.res").string()).ok);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vyr
