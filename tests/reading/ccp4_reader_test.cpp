// CCP4/MRC maps written by gemmi in the test with known values, read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gemmi/ccp4.hpp>
#include <sstream>

#include "../model/model_snapshot.h"
#include "model/geometry.h"
#include "model/scene.h"
#include "reading/map_readers.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;

using Value = std::function<float(int x, int y, int z)>;

// How a test map lies in the file: the cell sampling and the points actually stored, which may
// cover less than a cell. All per-axis arrays are indexed by cell axis a, b, c, except axisOf,
// which is in file order and holds 1 for a, 2 for b, 3 for c. mode is the CCP4 data mode and
// spaceGroup the number written to the header.
struct Ccp4Layout {
    int cell[3];  // points per cell along a, b, c
    int size[3];  // points in the file along a, b, c
    int start[3] = {0, 0, 0};
    int axisOf[3] = {1, 2, 3};  // MAPC, MAPR, MAPS: the axis of columns, rows, sections
    int mode = 2;
    int spaceGroup = 1;
};

// Writes a map whose point at cell indices (x, y, z) holds value(x, y, z),
// laid out as `layout` says, with gemmi's own writer.
void WriteCcp4(const fs::path& path, const Ccp4Layout& l, const Value& value) {
    gemmi::Ccp4<float> map;
    // c, r and s are the cell axes (0 = a) that run along the file's columns, rows and sections.
    // gemmi's nu, nv and nw follow file order, not a, b, c.
    const int c = l.axisOf[0] - 1, r = l.axisOf[1] - 1, s = l.axisOf[2] - 1;
    map.grid.nu = l.size[c];
    map.grid.nv = l.size[r];
    map.grid.nw = l.size[s];
    map.grid.unit_cell.set(8.0, 9.0, 10.0, 90.0, 100.0, 90.0);
    map.grid.spacegroup = gemmi::find_spacegroup_by_number(l.spaceGroup);
    map.grid.data.resize(std::size_t(map.grid.nu) * map.grid.nv * map.grid.nw);
    // Fills the data in file order, columns fastest. Each stored point takes the value of the cell
    // point it lands on, wrapping at the cell edge. In the zxy test columns run along c from start
    // 7, so u = 4 gives c index (7 + 4) % 10 = 1.
    std::size_t n = 0;
    for (int w = 0; w < map.grid.nw; ++w)
        for (int v = 0; v < map.grid.nv; ++v)
            for (int u = 0; u < map.grid.nu; ++u) {
                int at[3];
                at[c] = (l.start[c] + u) % l.cell[c];
                at[r] = (l.start[r] + v) % l.cell[r];
                at[s] = (l.start[s] + w) % l.cell[s];
                map.grid.data[n++] = value(at[0], at[1], at[2]);
            }
    map.grid.axis_order = gemmi::AxisOrder::XYZ;  // what gemmi's writer wants; the header says more
    // The header words set below come after update_ccp4_header, so they replace its values. They
    // are the sizes (words 1–3), starts (5–7) and sampling (8–10), all in file order or a, b, c as
    // the layout needs, plus the axis mapping (17–19) and the space group (23).
    map.update_ccp4_header(l.mode);
    map.set_header_3i32(1, map.grid.nu, map.grid.nv, map.grid.nw);
    map.set_header_3i32(5, l.start[c], l.start[r], l.start[s]);
    map.set_header_3i32(8, l.cell[0], l.cell[1], l.cell[2]);
    map.set_header_3i32(17, l.axisOf[0], l.axisOf[1], l.axisOf[2]);
    map.set_header_i32(23, l.spaceGroup);
    map.write_ccp4_map(path.string());
}

// Each test gets its own temporary directory, named after the test and removed afterwards, and a
// fresh scene for the reader to fill.
class Ccp4Reader : public ::testing::Test {
  protected:
    fs::path File(const std::string& name) { return dir / name; }
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("vyr_ccp4_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Sizes are asserted first so the loop never indexes past the grid. Each point (i, j, k) is
    // then compared with the value at cell index (i·step, j·step, k·step). Mismatches are counted
    // rather than reported one by one, so a wrong map gives a single failure.
    void ExpectGrid(const DensityMap& map, const int n[3], const int step[3], const Value& value) {
        ASSERT_EQ(map.m_iNx, n[0]);
        ASSERT_EQ(map.m_iNy, n[1]);
        ASSERT_EQ(map.m_iNz, n[2]);
        int wrong = 0;
        for (int i = 0; i < n[0]; ++i)
            for (int j = 0; j < n[1]; ++j)
                for (int k = 0; k < n[2]; ++k)
                    if (map.m_fGrid[i][j][k] != value(i * step[0], j * step[1], k * step[2]))
                        ++wrong;
        EXPECT_EQ(wrong, 0);
    }

    // Temporary directory of the current test, set in SetUp.
    fs::path dir;
    CDensityScene scene;
};

// Packs the indices into the value so a point read from the wrong place shows. For example, (2, 5,
// 7) gives 20507.25, exact in float for the small indices used here.
float Distinct(int x, int y, int z) {
    return 10000.0f * x + 100.0f * y + z + 0.25f;
}

// Columns run along c, rows along a and sections along b, and the start lies mid-cell on every
// axis, so each axis wraps. The reader must still rebuild the cell in a, b, c index order.
TEST_F(Ccp4Reader, AnotherAxisOrderAndStartReadBackAsAWholeCell) {
    Ccp4Layout l{{6, 8, 10}, {6, 8, 10}};
    l.start[0] = 2, l.start[1] = 5, l.start[2] = 7;     // wraps around the cell
    l.axisOf[0] = 3, l.axisOf[1] = 1, l.axisOf[2] = 2;  // columns along c, rows along a
    WriteCcp4(File("zxy.ccp4"), l, Distinct);
    const ReadResult r = ReadMapFile(scene, File("zxy.ccp4").string(), 0);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.warnings.empty());
    const DensityMap& map = scene.m_Model[0].m_Map;
    // 2 is the map type the reader sets for CCP4/MRC files, also checked in the test of endings.
    EXPECT_EQ(map.m_iMapType, 2);
    EXPECT_TRUE(IsPeriodicCellMap(map));
    const int n[3] = {6, 8, 10}, step[3] = {1, 1, 1};
    ExpectGrid(map, n, step, Distinct);
    // Beta as set on the unit cell in WriteCcp4.
    EXPECT_EQ(map.m_fCell[4], 100.0f);
    EXPECT_FLOAT_EQ(map.m_fAxis[1][1], 1.0f / 8);
    EXPECT_EQ(scene.m_Model[0].m_Structure.m_iNatoms, 0);
    // Grid point (3, 4, 5) lies at fractional (0.5, 0.5, 0.5), the cell's centre,
    // which the origin shift puts at the Cartesian origin.
    const float g[3] = {3, 4, 5};
    float cart[3], back[3];
    GridToCart(g, map, cart);
    for (float v : cart) EXPECT_NEAR(v, 0.0f, 1e-5);
    // Cartesian to grid and back must return an arbitrary point within 1e-5, so the two transforms
    // are inverses.
    const float p[3] = {1.0f, -2.0f, 0.5f};
    CartToGrid(p, map, back);
    GridToCart(back, map, cart);
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(cart[a], p[a], 1e-5);
}

TEST_F(Ccp4Reader, IntegerModesReadAsTheirValues) {
    struct Case {
        int mode;
        Value value;
    };
    // Each function stays within its mode's type on a 3 × 3 × 3 grid. Mode 0 spans −13…13 and mode
    // 1 spans −20000…−1398. Mode 6 reaches 40602, above the int16 maximum, so signedness matters.
    // The float case has fractions as small as 1e-7.
    const Case cases[] = {
        {0, [](int x, int y, int z) { return float(x * 9 + y * 3 + z - 13); }},          // int8
        {1, [](int x, int y, int z) { return float(x * 9000 + y * 300 + z - 20000); }},  // int16
        {6, [](int x, int y, int z) { return float(x * 20000 + y * 300 + z); }},         // uint16
        {2, [](int x, int y, int z) { return float(x - y) / 3.0f + z * 1e-7f; }},        // float
    };
    // The same file name and model slot 1 are reused; each read replaces the previous map.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Ccp4Layout l{{3, 3, 3}, {3, 3, 3}};
        l.mode = c.mode;
        WriteCcp4(File("m.mrc"), l, c.value);
        const ReadResult r = ReadMapFile(scene, File("m.mrc").string(), 1);
        ASSERT_TRUE(r.ok) << r.error;
        const int n[3] = {3, 3, 3}, step[3] = {1, 1, 1};
        ExpectGrid(scene.m_Model[1].m_Map, n, step, c.value);
    }
}

TEST_F(Ccp4Reader, AsymmetricUnitExpandedBySymmetry) {
    // P2_1 (-x, y+1/2, -z): half the cell along b holds everything.
    auto value = [](int x, int y, int z) {
        // The screw in grid units: y + 1/2 is 4 of the 8 b points, and −x, −z wrap modulo 4 and 6.
        // So (1, 5, 2) holds the value of (3, 1, 4).
        if (y >= 4) x = (4 - x) % 4, y -= 4, z = (6 - z) % 6;
        return Distinct(x, y, z);
    };
    // The cell has 4 × 8 × 6 = 192 points, but only 4 × 4 × 6 = 96 are stored: half of b.
    Ccp4Layout l{{4, 8, 6}, {4, 4, 6}};
    l.spaceGroup = 4;
    WriteCcp4(File("au.map"), l, value);
    const ReadResult r = ReadMapFile(scene, File("au.map").string(), 0);
    ASSERT_TRUE(r.ok) << r.error;
    const int n[3] = {4, 8, 6}, step[3] = {1, 1, 1};
    ExpectGrid(scene.m_Model[0].m_Map, n, step, value);

    // The same part in P1 cannot make a cell: refused, the map stays.
    l.spaceGroup = 1;
    WriteCcp4(File("part.map"), l, value);
    // Taken after the successful read; both refused reads must leave the scene exactly like this.
    const test::SceneSnapshot before(scene);
    const ReadResult refused = ReadMapFile(scene, File("part.map").string(), 0);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, File("part.map").string() +
                                 ": the map's 96 points and 1 symmetry operations cannot fill a "
                                 "cell of 192 points");
    EXPECT_TRUE(before.Matches(scene));

    // In P4 the a and b samplings must be equal for the 4-fold to map the grid
    // onto itself.
    l.spaceGroup = 75;
    WriteCcp4(File("p4.map"), l, value);
    const ReadResult unsuited = ReadMapFile(scene, File("p4.map").string(), 0);
    EXPECT_EQ(unsuited.error, File("p4.map").string() +
                                  ": cell sampling 4 x 8 x 6 does not suit space group 75: Grid "
                                  "must have the same size in symmetry-related directions");
    EXPECT_TRUE(before.Matches(scene));
}

TEST_F(Ccp4Reader, AxesLongerThanTheGridAreSampledFromIndexZero) {
    auto value = [](int x, int y, int z) { return float(x * 1000000 + y * 1000 + z); };
    // Axes over 150 points are thinned. For a, 200 → k = 2 gives 100 points. For c, k = 2 would
    // still give 151, so k = 3 gives 101 points, indices 0, 3, …, 300. The 7 points along b are
    // kept.
    Ccp4Layout l{{200, 7, 301}, {200, 7, 301}};
    WriteCcp4(File("big.ccp4"), l, value);
    const ReadResult r = ReadMapFile(scene, File("big.ccp4").string(), 0);
    ASSERT_TRUE(r.ok) << r.error;
    const std::string name = File("big.ccp4").string();
    ASSERT_EQ(r.warnings.size(), 2u);
    EXPECT_EQ(r.warnings[0],
              name + ": 200 points along a, more than 150: kept every 2nd point (k = 2)");
    EXPECT_EQ(r.warnings[1],
              name + ": 301 points along c, more than 150: kept every 3rd point (k = 3)");
    const DensityMap& map = scene.m_Model[0].m_Map;
    // The expected grid samples every step-th cell index along each axis.
    const int n[3] = {100, 7, 101}, step[3] = {2, 1, 3};
    ExpectGrid(map, n, step, value);
    // Point 100 along c is index 300 of 301: fractional 300/301.
    const float g[3] = {0, 0, 100};
    float cart[3], frac[3];
    GridToCart(g, map, cart);
    CartToFrac(cart, map, frac);
    EXPECT_NEAR(frac[2], 300.0 / 301.0, 1e-5);
    EXPECT_NEAR(frac[0], 0.0, 1e-5);
}

// The ending decides in any letter case (A.MRC). For an ending that names no format (a.data), the
// header's signature decides.
TEST_F(Ccp4Reader, ChosenByEndingOrSignatureAndRefusedWithTheCause) {
    Ccp4Layout l{{2, 2, 2}, {2, 2, 2}};
    WriteCcp4(File("a.ccp4"), l, Distinct);
    fs::copy_file(File("a.ccp4"), File("A.MRC"));
    fs::copy_file(File("a.ccp4"), File("a.data"));
    for (const char* name : {"A.MRC", "a.data"}) {
        const ReadResult r = ReadMapFile(scene, File(name).string(), 0);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(scene.m_Model[0].m_Map.m_iMapType, 2) << name;
    }

    std::string bytes;
    {
        std::ifstream in(File("a.ccp4"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Bad {
        std::string bytes, cause;
    };
    std::string mode3 = bytes;
    // Byte 12 is the low byte of the mode word; mode 3 is not one the reader accepts.
    mode3[12] = 3;
    std::string noSignature = bytes;
    // Byte 208 starts the four-byte signature the reader requires.
    noSignature[208] = 'X';
    // The second axis starting at 2^31 - 2 (header word 6, little-endian).
    std::string farStart = bytes;
    const unsigned char start[4] = {0xfe, 0xff, 0xff, 0x7f};
    // Writes the start into header bytes 20–23.
    farStart.replace(20, 4, reinterpret_cast<const char*>(start), 4);
    // The first cut is one byte short of the eight 4-byte values; the second stops at 600 bytes,
    // inside the header.
    const Bad bad[] = {
        {bytes.substr(0, bytes.size() - 1), "ends inside the data: 8 values of 4 bytes announced"},
        {bytes.substr(0, 600), "ends inside the 1024-byte header"},
        {mode3, "mode 3 is not a mode Vyr reads (0, 1, 2 or 6)"},
        {noSignature, "no \"MAP \" at byte 208: not a CCP4/MRC map"},
        {farStart, "start 2147483646 of the map's axis 2 is beyond the range of grid indices"},
    };
    const test::SceneSnapshot before(scene);
    for (const Bad& b : bad) {
        std::istringstream in(b.bytes);
        // Reads from memory under a given name, which prefixes every error.
        const ReadResult r = ReadCcp4Stream(scene, in, "bad.map", 0);
        EXPECT_EQ(r.error, "bad.map: " + b.cause);
        EXPECT_TRUE(before.Matches(scene));
    }
}

TEST(MapFormat, ByEndingThenByContent) {
    std::string ccp4(1024, '\0');
    ccp4.replace(208, 4, "MAP ");
    const std::string text = "title\n 1.0\n";
    const std::string binary("\x89PNG\r\n\x1a\n", 8);
    struct Case {
        const char* path;
        std::string head;
        MapFormat format;
    };
    const Case cases[] = {
        {"x.grd", binary, MapFormat::kGrd},     {"x.Ccp4", text, MapFormat::kCcp4},
        {"x.MAP", text, MapFormat::kCcp4},      {"x.mrc", binary, MapFormat::kCcp4},
        {"x.FCF", text, MapFormat::kFcf},       {"x.dat", ccp4, MapFormat::kCcp4},
        {"x", text, MapFormat::kFou},           {"x.fou", "", MapFormat::kFou},
        {"x.dat", binary, MapFormat::kUnknown}, {"x.mapx", binary, MapFormat::kUnknown},
    };
    for (const Case& c : cases) EXPECT_EQ(MapFormatOf(c.path, c.head), c.format) << c.path;
}

TEST_F(Ccp4Reader, AFileOfNoKnownFormatIsNamedAsSuch) {
    // Only a PNG signature and two zero bytes: no known ending, and a head the content check does
    // not accept.
    std::ofstream(File("picture.dat"), std::ios::binary)
        << std::string("\x89PNG\r\n\x1a\n\0\0", 10);
    const test::SceneSnapshot before(scene);
    const ReadResult r = ReadMapFile(scene, File("picture.dat").string(), 0);
    EXPECT_EQ(r.error, File("picture.dat").string() +
                           ": not a map Vyr can read (FOU, GRD, CCP4/MRC, SHELXL .fcf)");
    EXPECT_TRUE(before.Matches(scene));
}

}  // namespace
}  // namespace vyr
