/*
 * Tests the POV-Ray export: the scene body built from peaks, bonds, atoms, unit cell, 3D and 2D
 * contour levels and the view matrix; the single-cylinder writer and its length threshold; the
 * header copier that stops at a "//END OF FILE" line; the check that names the first object with a
 * non-finite position; and the whole-file writer. The whole-file writer copies the header and then
 * appends the body. On each failure tested, it leaves an existing output file as it was, creates
 * no stray files and reports an error that names the path concerned.
 */
#include "export/pov_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "model/data_files.h"
#include "model/scene.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;

// Column-major view matrix. The writer prints each group of four values as one row of three and
// drops the fourth, so the identity becomes three unit rows and a zero translation row.
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// What WritePovBody writes when nothing is shown: an outer union holding a union with only the
// matrix, then scale <1,1,-1>, which negates z.
const char kEmptyBody[] =
    "union {\n"
    "union {\n"
    "matrix <\n"
    "1.000000 , 0.000000 , 0.000000 ,\n"
    "0.000000 , 1.000000 , 0.000000 ,\n"
    "0.000000 , 0.000000 , 1.000000 ,\n"
    "0.000000 , 0.000000 , 0.000000  \n"
    ">\n"
    "}\n"
    "scale <1,1,-1>\n"
    "}\n";

void SetPoint(float p[3], float x, float y, float z) {
    p[0] = x;
    p[1] = y;
    p[2] = z;
}

// Fills one slot of a level without touching m_iNcontourlines, so each test sets the counts
// itself.
void SetSegment(ContourSet& set, int level, std::uint32_t slot, float x0, float y0, float z0,
                float x1, float y1, float z1) {
    SetPoint(set.m_segments[level][slot].p0, x0, y0, z0);
    SetPoint(set.m_segments[level][slot].p1, x1, y1, z1);
}

// Copies exactly two bytes with no terminator. The second byte decides how a one-letter symbol is
// named: the expected text below shows a space kept in the names and a NUL ending them.
void SetAtom(AtomRecord& a, const char symbol[2], float x, float y, float z) {
    std::memcpy(a.szSymbol, symbol, 2);
    SetPoint(a.fCart, x, y, z);
}

// Nothing shown: no peaks, molecule and cell hidden, no level, no 2D map.
void HideEverything(CDensityScene& scene) {
    // Only these two flags are cleared; the empty body in the next test shows that a freshly
    // constructed scene writes no peaks, levels or 2D map.
    scene.m_bMoleculeVisible = 0;
    scene.m_bUnitCellVisible = 0;
}

std::string Body(const CDensityScene& scene, const float modelview[16]) {
    TextOut out;
    WritePovBody(scene, modelview, out);
    return out.Text();
}

TEST(PovWriter, EmptySceneIsTheTwoUnionsAndTheIdentityMatrix) {
    CDensityScene scene;
    HideEverything(scene);
    // Stale contours and atoms behind hidden flags and zero counts are not written.
    scene.m_Model[0].m_Structure.m_iNatoms = 0;
    // One segment is stored on level 0 of the primary 3D set, but no level is marked visible, so
    // it must not appear.
    scene.m_Contours.m_contours3D[0].m_iNcontourlines[0] = 1;
    SetSegment(scene.m_Contours.m_contours3D[0], 0, 0, 0, 0, 0, 1, 1, 1);
    EXPECT_EQ(Body(scene, kIdentity), kEmptyBody);
}

// A small scene holding one of everything: a peak, an Fe, a C and an H atom
// with a bond and a degenerate bond, the unit cell, a visible level, a hidden
// level, a visible level whose only segment is degenerate, a secondary level
// without contours, and a 2D map whose level 1 is written though hidden in 3D.
TEST(PovWriter, SmallSceneIsWrittenExactly) {
    CDensityScene scene;
    // The peak becomes a sphere named for Q and is written ahead of everything else.
    SetPoint(scene.m_Peaks.m_Atom[0].fCart, 0.5f, -1.25f, 2.0f);
    scene.m_Peaks.m_iNatoms = 1;

    AtomList& s = scene.m_Model[0].m_Structure;
    SetAtom(s.m_Atom[0], "Fe", 1, 2, 3);
    SetAtom(s.m_Atom[1], "C ", 0, 0, 0);
    SetAtom(s.m_Atom[2], "H\0", 0, 0, 0.0005f);
    s.m_iNatoms = 3;
    // Bonds are index pairs into m_Atom; their union in Gray70 comes before the atom spheres.
    s.m_Bond[0] = {0, 1};
    s.m_Bond[1] = {1, 2};  // 0.0005 long: no cylinder
    s.m_iNbonds = 2;

    // Corners 0-3 form the bottom face and 4-7 the top. The expected edges run around the bottom,
    // then around the top, then 0-4, 1-5, 2-6, 3-7.
    const float corners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                 {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    std::memcpy(scene.m_fCellCorner, corners, sizeof corners);

    DensityMap& map = scene.m_Model[0].m_Map;
    map.m_iMapType = 0;
    // Each axis is a start and a step. x spans 0 to 0.5*(3-1) = 1, y spans 1 to 1+0.25*(5-1) = 2,
    // and 2D height 1 lies at z = -1+2*1 = 1: the rectangle drawn by the four drawRadius cylinders
    // near the end of the expected text.
    const float axes[3][2] = {{0, 0.5f}, {1, 0.25f}, {-1, 2}};
    for (int a = 0; a < 3; ++a) {
        map.m_fAxis[a][0] = axes[a][0];
        map.m_fAxis[a][1] = axes[a][1];
    }
    map.m_iNx = 3;
    map.m_iNy = 5;
    map.m_iNz = 2;
    map.m_i2DMapHeight = 1;
    map.m_b2DMapShown = 1;
    // Level 1 is hidden in 3D, yet its 2D contour is still written, and all three 2D levels get a
    // union.
    map.m_bLevelVisible[0] = 1;
    map.m_bLevelVisible[1] = 0;
    map.m_bLevelVisible[2] = 1;
    ContourSet& c3 = scene.m_Contours.m_contours3D[0];
    SetSegment(c3, 0, 0, 0, 0, 0, 1, 0, 0);
    SetSegment(c3, 1, 0, 5, 5, 5, 6, 6, 6);
    // A segment 0.0005 long: level 2's union is written with its pigment but no cylinder.
    SetSegment(c3, 2, 0, 1, 1, 1, 1, 1, 1.0005f);
    c3.m_iNcontourlines[0] = c3.m_iNcontourlines[1] = c3.m_iNcontourlines[2] = 1;
    ContourSet& c2 = scene.m_Contours.m_contours2D[0];
    SetSegment(c2, 1, 0, 0.25f, 0.5f, 1, 0.75f, 0.5f, 1);
    c2.m_iNcontourlines[1] = 1;

    // Only level 1 of the secondary map is visible, so its union is empty, and level 0 with its
    // segment from 7 to 8 is skipped.
    scene.m_Model[1].m_Map.m_bLevelVisible[1] = 1;  // secondary: a level without contours
    SetSegment(scene.m_Contours.m_contours3D[1], 0, 0, 7, 7, 7, 8, 8, 8);
    scene.m_Contours.m_contours3D[1].m_iNcontourlines[0] = 1;  // hidden level

    // Column-major: the four groups become the matrix rows 0 1 0, -1 0 0 and 0 0 2, plus the
    // translation 0.5 -0.25 -3.
    const float modelview[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 2, 0, 0.5f, -0.25f, -3, 1};
    // Order: peaks, the bond union, atom spheres, cell edges in Gray80, the visible 3D levels of
    // map 0 and then map 1, the three 2D levels closed with "} }", the 2D map's outline, and
    // finally the matrix.
    const char expected[] =
        "union {\n"
        "union {\n"
        "sphere {< 0.500000 , -1.250000 , 2.000000 > , AtomRadiusForQ  pigment {color ColorForQ}}\n"
        "union {\n"
        "cylinder{< 1.000000 , 2.000000 , 3.000000 > , < 0.000000 , 0.000000 , 0.000000 > , "
        "bondcylRadius}\n"
        "pigment {color Gray70}\n"
        "}\n"
        "sphere {< 1.000000 , 2.000000 , 3.000000 > , AtomRadiusForFe pigment {color ColorForFe}}\n"
        "sphere {< 0.000000 , 0.000000 , 0.000000 > , AtomRadiusForC  pigment {color ColorForC }}\n"
        "sphere {< 0.000000 , 0.000000 , 0.000500 > , AtomRadiusForH pigment {color ColorForH}}\n"
        "union {\n"
        "cylinder{< 0.000000 , 0.000000 , 0.000000 > , < 1.000000 , 0.000000 , 0.000000 > , "
        "drawRadius}\n"
        "cylinder{< 1.000000 , 0.000000 , 0.000000 > , < 1.000000 , 1.000000 , 0.000000 > , "
        "drawRadius}\n"
        "cylinder{< 1.000000 , 1.000000 , 0.000000 > , < 0.000000 , 1.000000 , 0.000000 > , "
        "drawRadius}\n"
        "cylinder{< 0.000000 , 1.000000 , 0.000000 > , < 0.000000 , 0.000000 , 0.000000 > , "
        "drawRadius}\n"
        "cylinder{< 0.000000 , 0.000000 , 1.000000 > , < 1.000000 , 0.000000 , 1.000000 > , "
        "drawRadius}\n"
        "cylinder{< 1.000000 , 0.000000 , 1.000000 > , < 1.000000 , 1.000000 , 1.000000 > , "
        "drawRadius}\n"
        "cylinder{< 1.000000 , 1.000000 , 1.000000 > , < 0.000000 , 1.000000 , 1.000000 > , "
        "drawRadius}\n"
        "cylinder{< 0.000000 , 1.000000 , 1.000000 > , < 0.000000 , 0.000000 , 1.000000 > , "
        "drawRadius}\n"
        "cylinder{< 0.000000 , 0.000000 , 0.000000 > , < 0.000000 , 0.000000 , 1.000000 > , "
        "drawRadius}\n"
        "cylinder{< 1.000000 , 0.000000 , 0.000000 > , < 1.000000 , 0.000000 , 1.000000 > , "
        "drawRadius}\n"
        "cylinder{< 1.000000 , 1.000000 , 0.000000 > , < 1.000000 , 1.000000 , 1.000000 > , "
        "drawRadius}\n"
        "cylinder{< 0.000000 , 1.000000 , 0.000000 > , < 0.000000 , 1.000000 , 1.000000 > , "
        "drawRadius}\n"
        "pigment {color Gray80}}\n"
        "union {\n"
        "cylinder{< 0.000000 , 0.000000 , 0.000000 > , < 1.000000 , 0.000000 , 0.000000 > , "
        "cylRadius}\n"
        "pigment { color Map0Level0Color}}\n"
        "union {\n"
        "pigment { color Map0Level2Color}}\n"
        "union {\n"
        "pigment { color Map1Level1Color}}\n"
        "union {\n"
        "pigment { color Map0Level0Color } }\n"
        "union {\n"
        "cylinder{< 0.250000 , 0.500000 , 1.000000 > , < 0.750000 , 0.500000 , 1.000000 > , "
        "cylRadius}\n"
        "pigment { color Map0Level1Color } }\n"
        "union {\n"
        "pigment { color Map0Level2Color } }\n"
        "union {\n"
        "cylinder{< 0.000000 , 1.000000 , 1.000000 > , < 1.000000 , 1.000000 , 1.000000 > , "
        "drawRadius}\n"
        "cylinder{< 1.000000 , 1.000000 , 1.000000 > , < 1.000000 , 2.000000 , 1.000000 > , "
        "drawRadius}\n"
        "cylinder{< 1.000000 , 2.000000 , 1.000000 > , < 0.000000 , 2.000000 , 1.000000 > , "
        "drawRadius}\n"
        "cylinder{< 0.000000 , 2.000000 , 1.000000 > , < 0.000000 , 1.000000 , 1.000000 > , "
        "drawRadius}\n"
        "pigment {color Gray80}}\n"
        "matrix <\n"
        "0.000000 , 1.000000 , 0.000000 ,\n"
        "-1.000000 , 0.000000 , 0.000000 ,\n"
        "0.000000 , 0.000000 , 2.000000 ,\n"
        "0.500000 , -0.250000 , -3.000000  \n"
        ">\n"
        "}\n"
        "scale <1,1,-1>\n"
        "}\n";
    EXPECT_EQ(Body(scene, modelview), expected);
}

// A cylinder is written only when its ends are more than 0.001 apart. 0.0006 on each axis gives
// sqrt(3)*0.0006 ≈ 0.00104, just over the threshold, while 0.0005 on one axis is under it.
TEST(PovWriter, CylindersOfAThousandthOrLessAreSkipped) {
    struct Case {
        float p1[3];
        bool written;
    };
    const Case cases[] = {{{0, 0, 0}, false},
                          {{0.0005f, 0, 0}, false},
                          {{0.0006f, 0.0006f, 0.0006f}, true},  // 0.00104 apart
                          {{0, 0.002f, 0}, true},
                          {{0, 0, -3}, true}};
    const float p0[3] = {0, 0, 0};
    for (const Case& c : cases) {
        TextOut out;
        WritePovCylinder(p0, c.p1, "r", out);
        EXPECT_EQ(!out.Text().empty(), c.written) << c.p1[0] << " " << c.p1[1] << " " << c.p1[2];
    }
    TextOut out;
    // 1e6f is exact in float, so the fixed form shows all seven integer digits.
    const float p1[3] = {-0.125f, 1e6f, 0};
    WritePovCylinder(p0, p1, "cylRadius", out);
    EXPECT_EQ(out.Text(),
              "cylinder{< 0.000000 , 0.000000 , 0.000000 > , < -0.125000 , 1000000.000000 , "
              "0.000000 > , cylRadius}\n");
}

// The terminator is a line that starts with the 13 characters "//END OF FILE". The copy stops
// before that line, turns each CR-LF into LF and ends every copied line with LF, including an
// unterminated last one.
TEST(PovWriter, HeaderIsCopiedUpToItsTerminatorLine) {
    struct Case {
        const char* header;
        const char* copied;
    };
    const Case cases[] = {
        {"a\n//END OF FILE\nb\n", "a\n"},
        {"a\r\nb\r\n//END OF FILE\r\nc\r\n", "a\nb\n"},
        {"a\n//END OF FILE and more\nb\n", "a\n"},
        {"a\n//END OF FIL\nb\n", "a\n//END OF FIL\nb\n"},  // twelve characters only
        {"a\n //END OF FILE\n", "a\n //END OF FILE\n"},    // not at the line start
        {"//END OF FILE", ""},
        {"a\n\nb", "a\n\nb\n"},  // no terminator: copied to the end
        {"", ""},
        {"//END OF FIL\r\nb\r\n", "//END OF FIL\nb\n"},  // 13th character a CR
        {"a long line, \r inside\r\r\nx\r", "a long line, \r inside\r\nx\r\n"},  // one CR per end
        {"short\r\r\n//END OF FILE\r\n", "short\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PovHeaderPart(c.header), c.copied) << c.header;
        // The file is copied in pieces: any split gives the same text.
        const std::string header = c.header;
        // Pieces of 1 to 16 bytes split inside CR-LF pairs and inside the 13-character marker, so
        // the copier must carry a partial line from one Feed call to the next.
        for (std::size_t piece = 1; piece <= 16; ++piece) {
            TextOut out;
            PovHeaderCopier copier(out);
            for (std::size_t at = 0; at < header.size(); at += piece)
                copier.Feed(std::string_view(header).substr(at, piece));
            // Finish flushes a last line that has no newline, as in "a\n\nb".
            copier.Finish();
            EXPECT_EQ(out.Text(), c.copied) << c.header << " in pieces of " << piece;
        }
    }
}

// Nothing not finite reaches a file: POV-Ray rejects it.
TEST(PovWriter, PositionsThatAreNotFiniteAreNamed) {
    CDensityScene scene;
    HideEverything(scene);
    // An empty result means every position that would be written is finite. Otherwise the result
    // names the first offender, counting from 1, so m_Atom[1] is "atom 2".
    EXPECT_EQ(NonFinitePovObject(scene, kIdentity), "");
    float broken[16];
    std::copy(kIdentity, kIdentity + 16, broken);
    // Element 13 is the y translation, printed in the matrix's last row.
    broken[13] = std::numeric_limits<float>::infinity();
    EXPECT_EQ(NonFinitePovObject(scene, broken), "the view matrix");

    scene.m_Model[0].m_Structure.m_iNatoms = 2;
    SetAtom(scene.m_Model[0].m_Structure.m_Atom[1], "C ", 1, std::nanf(""), 0);
    EXPECT_EQ(NonFinitePovObject(scene, kIdentity), "");  // hidden: not written
    scene.m_bMoleculeVisible = 1;
    EXPECT_EQ(NonFinitePovObject(scene, kIdentity), "atom 2");

    scene.m_Peaks.m_iNatoms = 1;
    SetPoint(scene.m_Peaks.m_Atom[0].fCart, 0, 0, -std::numeric_limits<float>::infinity());
    // The atom is still NaN, so peaks are checked before atoms, in the same order in which they
    // are written.
    EXPECT_EQ(NonFinitePovObject(scene, kIdentity), "peak 1");

    CDensityScene cell;
    HideEverything(cell);
    cell.m_bUnitCellVisible = 1;
    // Corner 6 counts only because the cell is visible.
    cell.m_fCellCorner[6][0] = std::nanf("");
    EXPECT_EQ(NonFinitePovObject(cell, kIdentity), "the unit cell");
}

// Each test gets its own directory, named by process id and test name, emptied before and removed
// after, so Names() sees only what the test and the writer left there.
class PovSceneFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("vyr_pov_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        HideEverything(scene_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // Binary mode keeps CR bytes, so the line-end conversion can be checked exactly.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static void Put(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // Sorted file names, used to show that no temporary file is left behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
    CDensityScene scene_;
};

TEST_F(PovSceneFile, WritesHeaderThenBodyOverAnExistingFile) {
    // A CR-LF header with notes after the terminator: the output gets only the first line, ending
    // in LF, then the body, and it replaces the old content.
    Put(Path("head.def"), "#include \"colors.inc\"\r\n//END OF FILE\r\nnotes\r\n");
    Put(Path("out.pov"), "old");
    const Result r = WritePovScene(scene_, kIdentity, Path("head.def"), Path("out.pov"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Read(Path("out.pov")), std::string("#include \"colors.inc\"\n") + kEmptyBody);
    EXPECT_EQ(Names(), (std::vector<std::string>{"head.def", "out.pov"}));
}

TEST_F(PovSceneFile, MissingHeaderCreatesNothingAndKeepsAnExistingFile) {
    // The error text is the path, a colon and the system's message for the failed open; no output
    // file is created.
    Result r = WritePovScene(scene_, kIdentity, Path("none.def"), Path("new.pov"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, Path("none.def") + ": No such file or directory");
    EXPECT_TRUE(Names().empty());

    Put(Path("out.pov"), "old");
    r = WritePovScene(scene_, kIdentity, Path("none.def"), Path("out.pov"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(Read(Path("out.pov")), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"out.pov"});

    // A directory given as the header path fails too and leaves out.pov untouched.
    r = WritePovScene(scene_, kIdentity, dir_.string(), Path("out.pov"));  // a folder
    EXPECT_EQ(r.error, dir_.string() + ": Is a directory");
    EXPECT_EQ(Read(Path("out.pov")), "old");
}

TEST_F(PovSceneFile, UnwritableOutputIsReportedWithItsName) {
    Put(Path("head.def"), "//END OF FILE\n");
    const std::string out = Path("missing_dir/out.pov");
    // The expected error shows that the scene goes first to a temporary file in the output's
    // directory, so a missing directory fails before any output exists.
    const Result r = WritePovScene(scene_, kIdentity, Path("head.def"), out);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, out + ": cannot create a temporary file in " + Path("missing_dir") +
                           ": No such file or directory");
    EXPECT_EQ(Names(), std::vector<std::string>{"head.def"});
}

TEST_F(PovSceneFile, NonFiniteSceneWritesNothingAndKeepsAnExistingFile) {
    Put(Path("head.def"), "//END OF FILE\n");
    Put(Path("out.pov"), "old");
    scene_.m_Peaks.m_iNatoms = 1;
    SetPoint(scene_.m_Peaks.m_Atom[0].fCart, std::nanf(""), 0, 0);
    // The finiteness check runs before anything is written, and its message wraps the name that
    // NonFinitePovObject returns.
    const Result r = WritePovScene(scene_, kIdentity, Path("head.def"), Path("out.pov"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error,
              Path("out.pov") + ": not written: peak 1 has a position that is not a finite number");
    EXPECT_EQ(Read(Path("out.pov")), "old");
    EXPECT_EQ(Names(), (std::vector<std::string>{"head.def", "out.pov"}));
}

TEST_F(PovSceneFile, AHeaderThatIsNoRegularFileIsRefusedWithoutWaiting) {
    // A FIFO with no writer would block a plain open for reading; the writer must refuse it as not
    // a regular file without hanging the test.
    ASSERT_EQ(mkfifo(Path("head.def").c_str(), 0600), 0);  // no writer: open() must not wait
    const Result r = WritePovScene(scene_, kIdentity, Path("head.def"), Path("out.pov"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, Path("head.def") + " is not a regular file");
    EXPECT_EQ(Names(), std::vector<std::string>{"head.def"});
}

// The header shipped beside the executable is found when no header is named.
TEST_F(PovSceneFile, ShippedHeaderIsFoundAndCopiedWithoutItsNotes) {
    if (!fs::exists(FindDataFile(kPovHeaderName))) GTEST_SKIP() << "header not installed";
    // An empty header path makes WritePovScene use the shipped header that FindDataFile locates.
    const Result r = WritePovScene(scene_, kIdentity, "", Path("out.pov"));
    ASSERT_TRUE(r.ok) << r.error;
    const std::string text = Read(Path("out.pov"));
    // rfind at position 0 tests for a prefix. The copy starts at the header's first line, contains
    // no terminator line or notes, and ends with the body.
    EXPECT_EQ(text.rfind("// Vyr POV-Ray header", 0), 0u);
    EXPECT_EQ(text.find("\n//END OF FILE"), std::string::npos);
    EXPECT_EQ(text.find("Notes"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - std::strlen(kEmptyBody)), kEmptyBody);
}

}  // namespace
}  // namespace vyr
