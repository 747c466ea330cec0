// Wrong calls and files that cannot be read: a message on standard error,
// nothing on standard output, exit status 2 (1 for the program's own data files).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "run_program.h"

namespace vyr::test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

TEST(Errors, WrongCallsPrintTheUsageAndExitWithTwo) {
    const std::string map = Example("tiny_ijk_3x3x3.fou");
    const std::vector<std::vector<std::string>> calls = {
        {"--info"},                                         // no map
        {"--info", "--bogus", map},                         // unknown option
        {"--info", "-s", map},                              // a viewer option in a headless mode
        {"--info", map, map, map},                          // a third map
        {"--info", "--levels", "1,2", map},                 // two levels
        {"--info", "--levels", "1,2,x", map},               // not a number
        {"--info", "--levels", "1,2,nan", map},             // not finite
        {"--info", "--height", "1.5", map},                 // not an integer
        {"--info", "--levels2", "1,2,3", map},              // no secondary map
        {"--info", "--zoom", "2", map},                     // a view option without a picture
        {"--info", "--output", "x.bmp", map},               // two modes
        {"--output", "x.bmp", "--size", "0x10", map},       // size out of range
        {"--output", "x.bmp", "--size", "5001x10", map},    // size out of range
        {"--output", "x.bmp", "--size", "64", map},         // no height
        {"--output", "x.bmp", "--zoom", "-1", map},         // not a positive zoom
        {"--output", "x.bmp", "--rotate", "1,2", map},      // two angles
        {"--peaks", "p.dat", map},                          // no peak
        {"--peaks", "p.dat", "--peak", "1,2,3", map, map},  // peaks go through one map
        {"--pov", "x.pov", "--peak", "1,2,3", map},         // a peak without --peaks
        {"--find-peaks", "--threshold", "3x", map},         // neither number nor sigma
        {"--find-peaks", "--max", "-1", map},               // a negative count
        {"--find-peaks", map, map},                         // one map only
        {"--find-peaks", "--levels", "1,2,3", map},         // levels do not apply
        {"--find-peaks", "--peak", "1,2,3", map},           // --peak belongs to --peaks
        {"--info", "--shelx", "q.res", map},                // --shelx without --find-peaks
        {"--find-peaks", "--shelx=", map},                  // an empty file name
        {"--info", "--levels", "1,2,3ss", map},             // not a level in sigma
        {"--probe", "1,2", map},                            // two coordinates
        {"--probe", "1,2,3", "--levels", "1,2,3", map},     // levels do not apply
        {"--probe", "1,2,3", "--output", "x.bmp", map},     // two modes
    };
    for (const auto& call : calls) {
        std::string shown;
        for (const std::string& a : call) shown += a + " ";
        const ProgramRun run = RunVyr(call);
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_THAT(run.err, StartsWith("vyr: ")) << shown;
        EXPECT_THAT(run.err, HasSubstr("usage: vyr")) << shown;
        EXPECT_EQ(run.out, "") << shown;
    }
}

TEST(Errors, HelpAndVersion) {
    const ProgramRun version = RunVyr({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "Vyr 1.0.26\n");
    const ProgramRun help = RunVyr({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("vyr --info"));
    EXPECT_THAT(help.out, HasSubstr("\"contours\""));
    EXPECT_EQ(help.err, "");
}

TEST(Errors, MissingFileIsNamedWithItsCause) {
    TempDir dir;
    const std::string missing = (dir / "no such.fou").string();
    const ProgramRun run = RunVyr({"--info", missing});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "vyr: " + missing + ": No such file or directory\n");
    EXPECT_EQ(run.out, "");

    // A missing secondary map fails the whole call: no JSON at all.
    const ProgramRun second = RunVyr({"--info", Example("tiny_ijk_3x3x3.fou"), missing});
    EXPECT_EQ(second.status, 2);
    EXPECT_THAT(second.err, HasSubstr(missing));
    EXPECT_EQ(second.out, "");
}

TEST(Errors, TruncatedMapNamesTheFileAndLine) {
    TempDir dir;
    const std::string text = ReadWholeFile(Example("tiny_ijk_3x3x3.fou"));
    std::size_t cut = 0;
    for (int line = 0; line < 45; ++line) cut = text.find('\n', cut) + 1;  // inside section 1
    const std::string path = (dir / "cut.fou").string();
    std::ofstream(path, std::ios::binary) << text.substr(0, cut);
    const ProgramRun run = RunVyr({"--info", path});
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, StartsWith("vyr: " + path + ": "));
    EXPECT_THAT(run.err, HasSubstr("line"));
    EXPECT_EQ(run.out, "");
}

TEST(Errors, MissingElementTableIsNamed) {
    // The program copied into an empty folder finds no atompar2.txt beside it:
    // it cannot run, status 1 as in the viewer (not 2, a wrong call).
    TempDir dir;
    const std::filesystem::path copy = dir / "vyr";
    std::filesystem::copy_file(VYR_BINARY, copy);
    const ProgramRun run = RunProgram(copy.string(), {"--info", Example("tiny_ijk_3x3x3.fou")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vyr: " + (dir / "atompar2.txt").string() + ": No such file or directory\n");
    EXPECT_EQ(run.out, "");
}

// One failure, one status: a data file of the program's own that cannot be
// read is 1 in every mode (as in the viewer), a file named on the call 2.
TEST(Errors, TheSameFailureEndsWithTheSameStatus) {
    namespace fs = std::filesystem;
    // Copies of the program in folders of their own find only what lies beside them.
    TempDir bare, tableOnly;
    fs::copy_file(VYR_BINARY, bare / "vyr");
    fs::copy_file(VYR_BINARY, tableOnly / "vyr");
    fs::copy_file(VYR_RESOURCES_DIR "/atompar2.txt", tableOnly / "atompar2.txt");
    const std::string map = Example("tiny_ijk_3x3x3.fou");
    const std::string pov = (tableOnly / "x.pov").string();
    const std::string noTable = (bare / "atompar2.txt").string() + ": No such file or directory";
    const std::string noShippedHeader =
        (tableOnly / "Vyr_POVray_head.def").string() + ": No such file or directory (looked for";
    const std::string noGivenHeader = (tableOnly / "none.def").string() + ": No such file";
    const std::string noMap = (tableOnly / "none.fou").string() + ": No such file";
    struct Case {
        const TempDir& folder;
        std::vector<std::string> call;
        int status;
        std::string said;
    } cases[] = {
        {bare, {"--info", map}, 1, noTable},
        {bare, {"--pov", pov, map}, 1, noTable},
        {bare, {"--output", (bare / "x.bmp").string(), map}, 1, noTable},
        {tableOnly, {"--pov", pov, map}, 1, noShippedHeader},
        {tableOnly,
         {"--pov", pov, "--pov-header", (tableOnly / "none.def").string(), map},
         2,
         noGivenHeader},
        {tableOnly, {"--info", (tableOnly / "none.fou").string()}, 2, noMap},
        {tableOnly, {"--pov", pov, (tableOnly / "none.fou").string()}, 2, noMap},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunProgram((c.folder / "vyr").string(), c.call);
        SCOPED_TRACE(c.call[0] + " " + c.call[1]);
        EXPECT_EQ(run.status, c.status);
        EXPECT_THAT(run.err, StartsWith("vyr: " + c.said));
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(fs::exists(pov));
    }
}

}  // namespace
}  // namespace vyr::test
