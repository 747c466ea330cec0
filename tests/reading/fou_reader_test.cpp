#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "../model/map_text.h"
#include "../model/model_snapshot.h"
#include "model/log.h"
#include "model/scene.h"
#include "reading/map_readers.h"

namespace vyr {
namespace {

using test::FouText;

// Reads text as a file called name into model slot m.
ReadResult ReadFouText(CDensityScene& scene, const std::string& text, int m = 0,
                       const std::string& name = "t.fou") {
    std::istringstream in(text);
    return ReadFouStream(scene, in, name, m);
}

class FouReader : public ::testing::Test {
  protected:
    // Every test starts with the shipped element table, from which the reader takes element
    // numbers.
    void SetUp() override { test::LoadShippedElements(scene); }
    CDensityScene scene;
};

TEST_F(FouReader, ReadsGridInSectionOrderAtomsAndDerivedData) {
    const ReadResult r = ReadFouText(scene, FouText().Text(), 1, "tiny.fou");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.warnings.empty());
    const MapModel& model = scene.m_Model[1];
    const DensityMap& map = model.m_Map;
    EXPECT_EQ(model.m_bLoaded, 1);
    EXPECT_EQ(map.m_iMapType, 0);
    EXPECT_EQ(map.m_strFileName, "tiny.fou");
    EXPECT_EQ(map.m_iNx, 3);
    EXPECT_EQ(map.m_iNz, 3);
    // The default values are 100·i + 10·j + k, so each point names its indices; the largest is
    // 222.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) EXPECT_EQ(map.m_fGrid[i][j][k], 100 * i + 10 * j + k);
    EXPECT_EQ(map.m_fOrtho[2], -3.0f);  // row 1, column 3
    EXPECT_EQ(map.m_fOrtho[8], 4.0f);
    // The cell comes from the matrix columns: a = (10, 0, 0), c = (−3, 0, 4), length 5. cos beta =
    // −30 / (10·5) = −0.6, so beta = 126.8699°.
    EXPECT_EQ(map.m_fCell[4], 126.8699f);
    EXPECT_EQ(map.m_fAxis[2][2], 3.0f);
    EXPECT_EQ(map.m_fMin, 0.0f);
    EXPECT_EQ(map.m_fMax, 222.0f);
    // For this map type the levels are fractions of the maximum: 0.1 and 0.7 of 222.
    EXPECT_EQ(map.m_fLevel[0], static_cast<float>(0.1 * 222.0));
    EXPECT_EQ(map.m_fLevel[2], static_cast<float>(0.7 * 222.0));
    EXPECT_EQ(map.m_b2DMapShown, 1);

    const AtomList& atoms = model.m_Structure;
    ASSERT_EQ(atoms.m_iNatoms, 2);
    const AtomRecord& c = atoms.m_Atom[0];
    EXPECT_EQ(std::memcmp(c.szSymbol, "C ", 2), 0);
    EXPECT_EQ(c.iItem2, 1);
    EXPECT_EQ(c.fItem3, 1.0f);
    EXPECT_EQ(c.fFrac[0], 0.1f);
    EXPECT_EQ(c.fItem8, 0.01f);
    EXPECT_EQ(c.fItems9to14[0], 4.5f);
    EXPECT_EQ(c.fItems9to14[5], 7.0f);
    EXPECT_EQ(c.iElement, 6);
    EXPECT_EQ(atoms.m_Atom[1].iElement, 8);
    // Rows (10, 0, -3), (0, 10, 0), (0, 0, 4): C at (0.25, 1, 1), O at (1.45, 1, 1).
    EXPECT_NEAR(c.fCart[0], 0.25f, 1e-6);
    EXPECT_NEAR(c.fCart[2], 1.0f, 1e-6);
    EXPECT_NEAR(atoms.m_Atom[1].fCart[0], 1.45f, 1e-6);
    // C and O are 1.2 apart, close enough for one bond.
    ASSERT_EQ(atoms.m_iNbonds, 1);
    EXPECT_EQ(atoms.m_Bond[0].iAtom1, 0);
    EXPECT_EQ(atoms.m_Bond[0].iAtom2, 1);

    // A successful read marks the scene as holding a map whose contours need rebuilding; slot 0
    // stays unloaded.
    EXPECT_EQ(scene.m_bMapLoaded, 1);
    EXPECT_EQ(scene.m_bContoursDirty, 1);
    EXPECT_EQ(scene.m_fCellCorner[6][0], 7.0f);  // (1,1,1): 10 - 3
    EXPECT_EQ(scene.m_fCellCorner[6][1], 10.0f);
    EXPECT_EQ(scene.m_fCellCorner[6][2], 4.0f);
    EXPECT_EQ(scene.m_Model[0].m_bLoaded, 0);
}

TEST_F(FouReader, CrLfAndLfGiveIdenticalModels) {
    FouText fou;
    fou.value = [](int i, int j, int k) { return std::to_string(i - j * 0.5 + k * 0.25) + "e-1"; };
    const std::string lf = fou.Text();
    // A count of all ones in size_t joins every line, here with CR LF.
    const std::string crlf = test::JoinLines(test::SplitLines(lf), ~std::size_t{0}, "\r\n");
    ASSERT_TRUE(ReadFouText(scene, lf, 0).ok);
    ASSERT_TRUE(ReadFouText(scene, crlf, 1).ok);
    EXPECT_TRUE(test::SameModel(scene.m_Model[0], scene.m_Model[1]));
}

TEST_F(FouReader, NumberSpellingsOfTheGrid) {
    FouText fou;
    fou.nx = 2, fou.ny = 2, fou.nz = 1;
    // A Fortran D exponent reads like E, and letters after a number are ignored. An empty line and
    // nan both read as 0. With nz = 1, index 2·i + j walks the values in file order.
    const char* spelled[4] = {"1.5D2", "  -0.25abc", "", "nan"};
    fou.value = [&](int i, int j, int) { return std::string(spelled[2 * i + j]); };
    ASSERT_TRUE(ReadFouText(scene, fou.Text()).ok);
    const GridPlanes* g = scene.m_Model[0].m_Map.m_fGrid;
    EXPECT_EQ(g[0][0][0], 150.0f);
    EXPECT_EQ(g[0][1][0], -0.25f);
    EXPECT_EQ(g[1][0][0], 0.0f);
    EXPECT_EQ(g[1][1][0], 0.0f);
}

TEST_F(FouReader, ValuesPerAtomAboveFourteenSkipLinesBelowReadFourteen) {
    for (int perAtom : {16, 10, 14}) {
        FouText fou;
        fou.perAtom = perAtom;
        std::string text = fou.Text();
        // With more than 14 values per atom the extra lines are skipped. With 10 the reader still
        // takes 14 lines, so only the count line of a 14-line file is changed.
        if (perAtom == 10) {  // written with 14 lines per atom, as the reader reads them
            FouText written;
            written.perAtom = 14;
            text = written.Text();
            text.replace(text.find("\n2\n14\n") + 3, 2, "10");
        }
        ASSERT_TRUE(ReadFouText(scene, text).ok) << perAtom;
        const AtomList& atoms = scene.m_Model[0].m_Structure;
        ASSERT_EQ(atoms.m_iNatoms, 2);
        EXPECT_EQ(std::memcmp(atoms.m_Atom[1].szSymbol, "O ", 2), 0) << perAtom;
        EXPECT_EQ(atoms.m_Atom[1].iItem2, 2) << perAtom;
        EXPECT_EQ(atoms.m_Atom[1].fFrac[0], 0.22f) << perAtom;
        EXPECT_EQ(atoms.m_Atom[1].fItems9to14[5], 7.0f) << perAtom;
    }
}

TEST_F(FouReader, OneLetterSymbolWithoutBlankIsUnknown) {
    FouText fou;
    // A one-letter symbol needs its blank: 'C ' is carbon, while a bare 'C' keeps a zero second
    // byte and gets element 0. An empty symbol gives two zero bytes, and a longer one is cut to
    // two characters. Unknown names are gathered in order of first appearance into one warning,
    // with 'atom' or 'atoms' by count.
    fou.atoms = {{"C", {0.1f, 0.1f, 0.25f}},
                 {"C ", {0.22f, 0.1f, 0.25f}},
                 {"", {0, 0, 0}},
                 {"C", {0.5f, 0.5f, 0.5f}},
                 {"Xx7", {0, 0, 0}}};
    const ReadResult r = ReadFouText(scene, fou.Text());
    ASSERT_TRUE(r.ok) << r.error;
    const AtomList& atoms = scene.m_Model[0].m_Structure;
    EXPECT_EQ(std::memcmp(atoms.m_Atom[0].szSymbol, "C\0", 2), 0);
    EXPECT_EQ(std::memcmp(atoms.m_Atom[2].szSymbol, "\0\0", 2), 0);
    EXPECT_EQ(std::memcmp(atoms.m_Atom[4].szSymbol, "Xx", 2), 0);
    EXPECT_EQ(atoms.m_Atom[0].iElement, 0);
    EXPECT_EQ(atoms.m_Atom[1].iElement, 6);
    using Unknown = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(r.unknownElements, (Unknown{{"C", 2}, {"", 1}, {"Xx", 1}}));
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0],
              "Unknown element name in your data: \"C\" (2 atoms), \"\" (1 atom), \"Xx\" (1 atom)");
}

TEST_F(FouReader, FileEndingAfterItsGridHasNoAtoms) {
    // Three endings are accepted: no atom part, an "atoms" heading with no count, and a count of
    // 0.
    FouText fou;
    fou.atomPart = false;
    ReadResult r = ReadFouText(scene, fou.Text());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(scene.m_Model[0].m_Structure.m_iNatoms, 0);
    EXPECT_EQ(scene.m_Model[0].m_Structure.m_iNbonds, 0);
    r = ReadFouText(scene, fou.Text() + "atoms\n");  // the heading, no count
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(scene.m_Model[0].m_Structure.m_iNatoms, 0);
    fou.atomPart = true;
    fou.atoms.clear();
    r = ReadFouText(scene, fou.Text());  // count 0: no values-per-atom line
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(scene.m_Model[0].m_Structure.m_iNatoms, 0);
}

TEST_F(FouReader, NoGridSectionsReadsTheAtoms) {
    FouText fou;
    fou.nz = 0;  // line 39 is the skipped line before the atom count
    const ReadResult r = ReadFouText(scene, fou.Text());
    ASSERT_TRUE(r.ok) << r.error;
    const MapModel& model = scene.m_Model[0];
    EXPECT_EQ(model.m_Map.m_iNz, 0);
    ASSERT_EQ(model.m_Structure.m_iNatoms, 2);
    EXPECT_EQ(std::memcmp(model.m_Structure.m_Atom[1].szSymbol, "O ", 2), 0);
    EXPECT_EQ(model.m_Structure.m_Atom[1].fFrac[0], 0.22f);
    EXPECT_EQ(model.m_Structure.m_iNbonds, 1);  // C-O at 1.2 A
}

// Fortran writes asterisks where a value does not fit its field.
TEST_F(FouReader, ValuesThatAreNoNumbersReadAsZeroWithOneWarning) {
    const std::string log = (std::filesystem::temp_directory_path() /
                             ("vyr_fou_warning_" + std::to_string(getpid()) + ".log"))
                                .string();
    // VYR_LOG sends the log to a temporary file unique to this process. The earlier value is
    // restored at the end, and ResetLogForTesting follows each change.
    const char* saved = std::getenv("VYR_LOG");
    const std::string keep = saved ? saved : "";
    setenv("VYR_LOG", log.c_str(), 1);
    ResetLogForTesting();

    FouText fou;
    fou.value = [](int i, int j, int k) {
        // Two points are asterisks; only the first one's line is named, and both are counted.
        if ((i == 1 && j == 2 && k == 0) || (i == 2 && j == 2 && k == 2))
            return std::string("********");
        return std::to_string(100 * i + 10 * j + k);
    };
    ReadResult r = ReadFouText(scene, fou.Text());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(scene.m_Model[0].m_Map.m_fGrid[1][2][0], 0.0f);
    EXPECT_EQ(scene.m_Model[0].m_Map.m_fGrid[1][1][0], 110.0f);
    // Section 1 starts at line 39 with two heading lines; (1, 2) is its sixth value.
    const std::string warning =
        "t.fou: 2 values are not numbers and were read as 0, the first on line 46";
    EXPECT_EQ(r.warnings, std::vector<std::string>{warning});

    // The warning also goes to the log, as one line.
    std::ifstream in(log);
    const std::string logged((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    EXPECT_NE(logged.find(warning + "\n"), std::string::npos) << logged;
    std::remove(log.c_str());
    setenv("VYR_LOG", keep.c_str(), 1);
    ResetLogForTesting();

    // One in an atom (its x, line 79), and a clean file warns of nothing.
    std::string text = FouText().Text();
    text.replace(text.find("\n0.1\n0.1\n0.25\n") + 1, 3, "nan");
    r = ReadFouText(scene, text);
    ASSERT_TRUE(r.ok) << r.error;
    // For a single value the message is singular and names the line itself.
    EXPECT_EQ(r.warnings, std::vector<std::string>{
                              "t.fou: 1 value is not a number and was read as 0, on line 79"});
    EXPECT_TRUE(ReadFouText(scene, FouText().Text()).warnings.empty());
}

TEST_F(FouReader, LongTitlesAndTrailingTextAreAccepted) {
    FouText fou;
    std::string text = fou.Text();
    // 3 << 20 blanks make a 3 MB first line, so no fixed line length may cut the header short.
    text.insert(0, std::string(3 << 20, 'T'));  // a 3 MB first title line
    text += "trailing text\nmore\n";
    ASSERT_TRUE(ReadFouText(scene, text).ok);
    EXPECT_EQ(scene.m_Model[0].m_Map.m_fGrid[2][1][0], 210.0f);
    EXPECT_EQ(scene.m_Model[0].m_Structure.m_iNatoms, 2);
}

// Damaged files: every read either succeeds or fails with a message naming the
// file; nothing crashes or writes out of bounds (the sanitizer build checks).
TEST_F(FouReader, DamagedFilesNeverCrash) {
    // Seed 5 makes the 1500 damaged files reproducible. Each file gets one to three edits: a line
    // replaced by a hostile value, a line deleted, the file cut off, or a random byte appended.
    // Fifteen values per atom also exercise the skip of extra atom lines.
    std::mt19937 rng(5);
    FouText fou;
    fou.perAtom = 15;
    const std::string good = fou.Text();
    const std::string bad[] = {"-1",  "151", "0",    "99999999999", "1e9",
                               "nan", "-",   "5001", "\r",          ""};
    for (int n = 0; n < 1500; ++n) {
        std::vector<std::string> lines = test::SplitLines(good);
        for (int edits = 1 + static_cast<int>(rng() % 3); edits > 0; --edits) {
            const std::size_t at = rng() % lines.size();
            switch (rng() % 4) {
                case 0:
                    lines[at] = bad[rng() % 10];
                    break;
                case 1:
                    lines.erase(lines.begin() + static_cast<long>(at));
                    break;
                case 2:
                    lines.resize(at);
                    break;
                default:
                    lines[at] += std::string(1, static_cast<char>(rng() % 256));
                    break;
            }
            // An empty list would make the next rng() % lines.size() divide by zero.
            if (lines.empty()) break;
        }
        // The ending and the model slot are also random, so both paths are covered.
        const std::string text = test::JoinLines(lines, lines.size(), rng() % 2 ? "\n" : "\r\n");
        const ReadResult r = ReadFouText(scene, text, static_cast<int>(rng() % 2), "d.fou");
        if (!r.ok) {
            // Only checks that the error begins with the file's name.
            EXPECT_EQ(r.error.rfind("d.fou: ", 0), 0u) << r.error;
        }
    }
}

// A named damaged file, built when the test runs, and the exact error it must give.
struct BadFou {
    const char* what;
    std::function<std::string()> text;
    std::string error;
};

// Keeps only the first `lines` lines.
std::string Cut(const std::string& text, std::size_t lines) {
    return test::JoinLines(test::SplitLines(text), lines);
}

std::string WithSize(int axis, const std::string& size) {
    FouText fou;
    fou.sizeLine[axis] = size;
    return fou.Text();
}

// Replaces the count and values-per-atom lines of the default file. 11 is the length of
// "atoms\n2\n14\n".
std::string WithAtomLine(const std::string& countLine, const std::string& perAtomLine) {
    FouText fou;
    std::string text = fou.Text();
    const std::size_t at = text.find("atoms\n2\n14\n");
    return text.substr(0, at) + "atoms\n" + countLine + "\n" + perAtomLine + "\n" +
           text.substr(at + 11);
}

std::string WithOrtho(std::vector<float> ortho) {
    FouText fou;
    std::copy(ortho.begin(), ortho.end(), fou.ortho);
    return fou.Text();
}

// Line numbers: 38 header lines; each 3 x 3 section is 2 + 9 lines (lines 39-71);
// "atoms" 72, count 73, values per atom 74, atom 1 on 75-88, atom 2 on 89-102.
const BadFou kBadFou[] = {
    {"size above MAXGRID", [] { return WithSize(0, "151"); },
     "t.fou: line 36: grid size 151 along the first axis exceeds the limit of 150"},
    {"negative size", [] { return WithSize(1, "-2"); },
     "t.fou: line 37: grid size -2 along the second axis is negative"},
    {"no grid point", [] { return WithSize(0, "0"); },
     "t.fou: line 36: grid size 0 along the first axis: the map has no grid point"},
    {"size beyond int64", [] { return WithSize(0, "99999999999999999999999"); },
     "t.fou: line 36: grid size 9223372036854775807 along the first axis exceeds the limit of 150"},
    {"ends in the header", [] { return Cut(FouText().Text(), 20); },
     "t.fou: ends at line 20, inside the header (lines 1 to 38)"},
    {"ends in a section heading", [] { return Cut(FouText().Text(), 50); },
     "t.fou: ends at line 50, inside section 2 of 3 of the grid"},
    {"ends inside the last section", [] { return Cut(FouText().Text(), 70); },
     "t.fou: ends at line 70, inside section 3 of 3 of the grid"},
    {"too many atoms", [] { return WithAtomLine("5001", "14"); },
     "t.fou: line 73: atom count 5001 exceeds the limit of 5000"},
    {"negative atom count", [] { return WithAtomLine("-1", "14"); },
     "t.fou: line 73: atom count -1 is negative"},
    {"ends before values per atom", [] { return Cut(FouText().Text(), 73); },
     "t.fou: ends at line 73, before the number of values per atom"},
    {"ends inside an atom", [] { return Cut(FouText().Text(), 95); },
     "t.fou: ends at line 95, inside atom 2 of 2"},
    {"ends inside skipped atom values",
     [] {
         FouText fou;
         fou.perAtom = 16;
         // 38 header lines + 33 grid lines + 3 atom-part lines + 16 for atom 1 + 15 of atom 2 =
         // 105, one line short of atom 2.
         return Cut(fou.Text(), 38 + 33 + 3 + 16 + 15);
     },
     "t.fou: ends at line 105, inside atom 2 of 2"},
    {"zero matrix",
     [] {
         return WithOrtho({0, 0, 0, 0, 0, 0, 0, 0, 0});
     },
     "t.fou: line 11: the orthogonalisation matrix is singular (lines 3 to 11)"},
    {"dependent rows",
     [] {
         // The third row is twice the second minus the first, so the determinant is 0.
         return WithOrtho({1, 2, 3, 4, 5, 6, 7, 8, 9});
     },
     "t.fou: line 11: the orthogonalisation matrix is singular (lines 3 to 11)"},
    {"determinant below the float range",
     [] {
         // The matrix is diagonal and invertible on paper, but its determinant, 1e-60, lies below
         // the float range.
         return WithOrtho({1e-20f, 0, 0, 0, 1e-20f, 0, 0, 0, 1e-20f});
     },
     "t.fou: line 11: the orthogonalisation matrix has no finite inverse (lines 3 to 11)"},
    {"determinant above the float range",
     [] {
         // The determinant, 2.7e115, lies far above the float maximum of about 3.4e38.
         return WithOrtho({3e38f, 0, 0, 0, 3e38f, 0, 0, 0, 3e38f});
     },
     "t.fou: line 11: the orthogonalisation matrix has no finite inverse (lines 3 to 11)"},
    {"empty file", [] { return std::string(); },
     "t.fou: ends at line 0, inside the header (lines 1 to 38)"},
};

TEST_F(FouReader, BadInputFailsWithPlaceAndCauseAndChangesNothing) {
    ASSERT_TRUE(ReadFouText(scene, FouText().Text(), 0, "good.fou").ok);
    // Marks a read would reset, so the snapshot also catches a partial update by a failed read.
    scene.m_bContoursDirty = 0;
    scene.m_fCellCorner[3][1] = 42.0f;
    const test::SceneSnapshot before(scene);
    for (const BadFou& bad : kBadFou) {
        const ReadResult r = ReadFouText(scene, bad.text(), 0);
        EXPECT_FALSE(r.ok) << bad.what;
        EXPECT_EQ(r.error, bad.error) << bad.what;
        EXPECT_TRUE(before.Matches(scene)) << bad.what;
    }
    CDensityScene fresh;
    // Cut inside the second grid section: the fresh scene must stay unloaded, with no file name in
    // the target slot.
    const ReadResult r = ReadFouText(fresh, Cut(FouText().Text(), 60), 1);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(fresh.m_bMapLoaded, 0);
    EXPECT_EQ(fresh.m_Model[1].m_bLoaded, 0);
    EXPECT_TRUE(fresh.m_Model[1].m_Map.m_strFileName.empty());
}

TEST_F(FouReader, NegativeValuesPerAtomAddNoLines) {
    // A negative count adds no lines to skip: each atom still takes its 14 lines, so atom 2's last
    // value is intact.
    const ReadResult r = ReadFouText(scene, WithAtomLine("2", "-3"));
    ASSERT_TRUE(r.ok) << r.error;
    const AtomList& atoms = scene.m_Model[0].m_Structure;
    ASSERT_EQ(atoms.m_iNatoms, 2);
    EXPECT_EQ(atoms.m_Atom[1].iItem2, 2);
    EXPECT_EQ(atoms.m_Atom[1].fItems9to14[5], 7.0f);
}

TEST_F(FouReader, FilesThatCannotBeOpenedNameTheSystemCause) {
    // Each path is refused before the scene is touched. An opening error adds the system's message
    // after the path, and a GRD path gets the same message.
    const test::SceneSnapshot before(scene);
    ReadResult r = ReadFouMap(scene, "/nonexistent/map.fou", 0);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "/nonexistent/map.fou: No such file or directory");
    r = ReadMapFile(scene, "/tmp", 0);
    EXPECT_EQ(r.error, "/tmp: Is a directory");
    r = ReadMapFile(scene, "/dev/zero", 0);  // would never end
    EXPECT_EQ(r.error, "/dev/zero is not a regular file");
    r = ReadMapFile(scene, "/nonexistent/map.GRD", 0);
    EXPECT_EQ(r.error, "/nonexistent/map.GRD: No such file or directory");
    EXPECT_TRUE(before.Matches(scene));
}

TEST(MapFile, GrdPathsInAnyLetterCase) {
    // Only an exact ".grd" at the end of the path counts, in any letter case.
    EXPECT_TRUE(IsGrdPath("a.grd"));
    EXPECT_TRUE(IsGrdPath("/x/y/A.GRD"));
    EXPECT_TRUE(IsGrdPath("b.Grd"));
    EXPECT_FALSE(IsGrdPath("grd"));
    EXPECT_FALSE(IsGrdPath("a.grd.fou"));
    EXPECT_FALSE(IsGrdPath("a_grd"));
    EXPECT_FALSE(IsGrdPath("a.fou"));
}

}  // namespace
}  // namespace vyr
