/*
 * Tests the element table reader. ReadElementStream parses fixed-column lines into
 * scene.m_Elements, starting at row 1 after a header line, and stops at a -1 line, at the end of
 * the stream or at the row capacity. ReadElementTable opens a path first and refuses anything that
 * is not a regular file. ReadDefaultElementTable reads the copy found by FindDataFile. Warnings
 * report overflow, an empty table, and rows whose number differs from their position.
 */
#include "structure/element_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "model/data_files.h"
#include "model/scene.h"

namespace vyr {
namespace {

// The name passed here begins every warning the tests compare.
ReadResult ReadTable(CDensityScene& scene, const std::string& text) {
    std::istringstream in(text);
    return ReadElementStream(scene, in, "atompar2.txt");
}

//                     1234567890123456789012345678901234567890123456
const char* kCarbon = "   6   77     12     34    0.4   C       1.2345";
// Its last column holds 0, while kChlorine stops right after its symbol.
const char* kIron = "  26  132      0      0    0.2   Fe           0";
const char* kChlorine = "  17   99      0      0    0.3   Cl";

TEST(ElementTable, ReadsFixedColumnsUpToTheTerminator) {
    CDensityScene scene;
    // The leading iron line is the header, and the carbon after -1 must be ignored. That leaves
    // rows 1 to 3 numbered 6, 26 and 17, none matching its position.
    const std::string text = std::string(kIron) + "\n" + kCarbon + "\n" + kIron + "\n" + kChlorine +
                             "\n  -1\n" + kCarbon + "\n";
    const ReadResult r = ReadTable(scene, text);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.warnings.size(), 1u);  // carbon, iron and chlorine are no rows 1, 2, 3
    EXPECT_EQ(r.warnings[0].rfind("atompar2.txt: line 2: element row 1 is numbered 6 (3 rows", 0),
              0u)
        << r.warnings[0];
    ASSERT_EQ(scene.m_iNelements, 3);  // the first line is a header even when it looks like a row
    const ElementParams& c = scene.m_Elements[1];
    EXPECT_EQ(c.iNumber, 6);
    // The integer columns 77, 12 and 34 come back as 0.77, 0.12 and 0.34, read in hundredths. The
    // tolerance 0.4 is kept as written.
    EXPECT_EQ(c.fBondRadius, 0.77f);
    EXPECT_EQ(c.fCols14to16, 0.12f);
    EXPECT_EQ(c.fCols21to23, 0.34f);
    EXPECT_EQ(c.fBondTolerance, 0.4f);
    // The symbol keeps its trailing blank.
    EXPECT_STREQ(c.szSymbol, "C ");
    EXPECT_EQ(c.fCols38to47, 1.2345f);
    EXPECT_STREQ(scene.m_Elements[2].szSymbol, "Fe");
    EXPECT_EQ(scene.m_Elements[2].iNumber, 26);
    EXPECT_STREQ(scene.m_Elements[3].szSymbol, "Cl");
    EXPECT_EQ(scene.m_Elements[3].fCols38to47, 0.0f);  // beyond the end of the line
    const ElementParams zero{};
    // Rows start at 1, so slot 0 keeps its zero value.
    EXPECT_EQ(std::memcmp(&scene.m_Elements[0], &zero, sizeof zero), 0);  // row 0 untouched
}

TEST(ElementTable, OddLines) {
    CDensityScene scene;
    // A blank line, a symbol C at the very end of its line, -0 (not a terminator).
    ReadResult r = ReadTable(scene, "h\n\n   6   77      0      0    0.4   C\n  -0   10\n  -1\n");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(scene.m_iNelements, 3);
    EXPECT_EQ(scene.m_Elements[1].iNumber, 0);
    EXPECT_EQ(scene.m_Elements[1].fBondRadius, 0.0f);
    EXPECT_STREQ(scene.m_Elements[1].szSymbol, "");
    EXPECT_STREQ(scene.m_Elements[2].szSymbol, "C");
    EXPECT_EQ(scene.m_Elements[3].fBondRadius, 0.1f);

    r = ReadTable(scene, "h\n  -1\n");  // terminator at once: empty table
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(scene.m_iNelements, 0);
    // CR bytes must not reach the parsed fields: 1.2345 still parses and "Fe" has no trailing CR.
    // The end of the stream closes the table.
    r = ReadTable(scene, "h\r\n" + std::string(kCarbon) + "\r\n" + kIron);  // CR LF, no terminator
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(scene.m_iNelements, 2);
    EXPECT_EQ(scene.m_Elements[1].fCols38to47, 1.2345f);
    EXPECT_STREQ(scene.m_Elements[2].szSymbol, "Fe");
}

TEST(ElementTable, StopsAtTheCapacity) {
    CDensityScene scene;
    std::string text = "h\n";
    for (int n = 1; n <= 250; ++n) text += std::string(kCarbon) + "\n";
    const ReadResult r = ReadTable(scene, text);
    ASSERT_TRUE(r.ok);
    // Slot 0 is unused, so 199 rows fit.
    EXPECT_EQ(scene.m_iNelements, MAXELEMENTROWS - 1);
    ASSERT_EQ(r.warnings.size(), 2u);
    EXPECT_EQ(r.warnings[0],
              "atompar2.txt: line 201: more than 199 elements; the rest of the file is ignored");
    // Carbon is numbered 6, so only row 6 matches its position: 199 - 1 = 198 mismatched rows.
    // This warning follows the capacity one.
    EXPECT_EQ(r.warnings[1].rfind("atompar2.txt: line 2: element row 1 is numbered 6 (198 rows", 0),
              0u)
        << r.warnings[1];
}

// The bond search takes an atom's radius from the row at its element number.
TEST(ElementTable, WarnsOfRowsNumberedAwayFromTheirPositionAndOfNoRows) {
    CDensityScene scene;
    //                   row 1 numbered 1, row 2 numbered 26 (iron), row 3 numbered 3
    const std::string one = "   1   31      0      0    0.2   H ";
    const std::string three = "   3  128      0      0    0.2   Li";
    // Only row 2 (iron, numbered 26) is out of place, so the count reads "1 row" in the singular.
    ReadResult r = ReadTable(scene, "h\n" + one + "\n" + kIron + "\n" + three + "\n  -1\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(scene.m_iNelements, 3);
    EXPECT_EQ(r.warnings, std::vector<std::string>{
                              "atompar2.txt: line 3: element row 2 is numbered 26 (1 row is "
                              "numbered differently from its position; the bonds of such "
                              "elements use the wrong radii)"});

    // A single matching row with no terminator gives no warning.
    r = ReadTable(scene, "h\n" + one + "\n");
    EXPECT_TRUE(r.warnings.empty());

    const std::string noRows = "atompar2.txt: no element rows; no atom can be given an element";
    // Empty input, a header alone, and an immediate terminator all still succeed but warn that
    // there are no rows.
    for (const char* text : {"", "header only\n", "h\n  -1\n"}) {
        r = ReadTable(scene, text);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.warnings, std::vector<std::string>{noRows}) << text;
    }
    // Binary bytes read as rows numbered 0.
    r = ReadTable(scene, std::string("\x7f"
                                     "ELF\x02\x01\n\x00\x01\x02\x03\xff\xfe\n",
                                     14));
    // The length 14 keeps the embedded zero byte. The first line is the header and the second
    // becomes row 1.
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0].rfind("atompar2.txt: line 2: element row 1 is numbered 0", 0), 0u);
}

TEST(ElementTable, FifosAndDevicesAreRefusedWithoutWaiting) {
    const std::string fifo =
        (std::filesystem::temp_directory_path() / ("vyr_table_fifo_" + std::to_string(getpid())))
            .string();
    // A named pipe with no writer would block a plain open, which is what the next call must
    // avoid.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    CDensityScene scene;
    ReadResult r = ReadElementTable(scene, fifo);  // no writer: open() must not wait
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, fifo + " is not a regular file");
    std::remove(fifo.c_str());
    // A device is refused with the same message.
    r = ReadElementTable(scene, "/dev/null");
    EXPECT_EQ(r.error, "/dev/null is not a regular file");
}

TEST(ElementTable, MissingFileNamesTheCause) {
    CDensityScene scene;
    const ReadResult r = ReadElementTable(scene, "/nonexistent/atompar2.txt");
    EXPECT_FALSE(r.ok);
    // The system's reason follows the path after a colon.
    EXPECT_EQ(r.error, "/nonexistent/atompar2.txt: No such file or directory");
}

TEST(ElementTable, ShippedTableNumbersRowsByPositionWithCorderoRadii) {
    CDensityScene scene;
    // VYR_EXAMPLES_DIR comes from the build, and the table sits in resources beside that
    // directory.
    const ReadResult r = ReadElementTable(scene, VYR_EXAMPLES_DIR "/../resources/atompar2.txt");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_GE(scene.m_iNelements, 83);  // at least H to Bi
    for (int row = 1; row <= scene.m_iNelements; ++row) {
        EXPECT_EQ(scene.m_Elements[row].iNumber, row);
        EXPECT_GT(scene.m_Elements[row].fBondRadius, 0.2f);
        EXPECT_EQ(scene.m_Elements[row].fBondTolerance, 0.2f);
        // One-letter symbols are padded to two characters with a blank.
        EXPECT_TRUE(std::strlen(scene.m_Elements[row].szSymbol) == 2) << row;
    }
    struct Known {
        int row;
        const char* symbol;
        float radius;
    };
    for (const Known& k :
         {Known{1, "H ", 0.31f}, Known{6, "C ", 0.76f}, Known{7, "N ", 0.71f},
          Known{8, "O ", 0.66f}, Known{14, "Si", 1.11f}, Known{16, "S ", 1.05f},
          Known{17, "Cl", 1.02f}, Known{26, "Fe", 1.32f}, Known{83, "Bi", 1.48f}}) {
        EXPECT_STREQ(scene.m_Elements[k.row].szSymbol, k.symbol);
        EXPECT_EQ(scene.m_Elements[k.row].fBondRadius, k.radius) << k.symbol;
    }
    // The build puts the same file beside the programs.
    CDensityScene beside;
    // On failure the message shows which path FindDataFile produced.
    ASSERT_TRUE(ReadDefaultElementTable(beside).ok) << FindDataFile("atompar2.txt");
    EXPECT_EQ(beside.m_iNelements, scene.m_iNelements);
}

}  // namespace
}  // namespace vyr
