// Calls that would write what must not be written: an output that replaces an
// input, a picture under a name that says otherwise, numbers that are not
// finite, a 2D-map height off the grid; and data files that are no regular files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "../model/map_text.h"
#include "run_program.h"

namespace vyr::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Shared input for most cases. Its path and its 3 grid planes appear verbatim in the expected
// messages below.
const std::string kTiny = Example("tiny_ijk_3x3x3.fou");

// Labels failing expectations only: each argument is followed by one space, so {"a", "b"} gives "a
// b ".
std::string Shown(const std::vector<std::string>& call) {
    std::string shown;
    for (const std::string& a : call) shown += a + " ";
    return shown;
}

// A wrong call must exit with 2, name the reason and the usage line on standard error, and write
// nothing to standard output. HasSubstr allows text around `why`.
void ExpectWrongCall(const std::vector<std::string>& call, const std::string& why) {
    const ProgramRun run = RunVyr(call);
    EXPECT_EQ(run.status, 2) << Shown(call);
    EXPECT_THAT(run.err, HasSubstr(why)) << Shown(call);
    EXPECT_THAT(run.err, HasSubstr("usage: vyr")) << Shown(call);
    EXPECT_EQ(run.out, "") << Shown(call);
}

TEST(Refusals, PictureNamesMustEndInBmpOrPng) {
    TempDir dir;
    // Only the ending counts: "pic.bmp.txt", "pic.bm" and "png" without a dot are all refused, and
    // no file may appear under any of them.
    for (const char* name : {"pic.jpg", "pic", "pic.bmp.txt", "png", "pic.bm"}) {
        const std::string out = (dir / name).string();
        ExpectWrongCall({"--output", out, kTiny},
                        "--output wants a file name ending in .bmp or .png, not '" + out + "'");
        EXPECT_FALSE(fs::exists(out)) << name;
    }
    // The suffix check ignores case: both mixed-case names must be written. --size keeps the
    // pictures small.
    for (const char* name : {"P.BMP", "p.Png"}) {
        const ProgramRun run = RunVyr({"--output", (dir / name).string(), "--size", "8x8", kTiny});
        EXPECT_EQ(run.status, 0) << name << run.err;
        EXPECT_TRUE(fs::exists(dir / name)) << name;
    }
}

// An input is recognised by the file it names, not by the spelling of its path. A path with "." in
// it counts, and so does a hard link to the same inode. A not-yet-existing path that is also given
// as an input counts too.
TEST(Refusals, AnOutputThatIsAnInputIsAWrongCall) {
    TempDir dir;
    // The FOU text is stored under a .bmp name. --output then accepts the name, so the only
    // possible refusal is the clash with the input.
    const std::string map = (dir / "m.bmp").string();  // a FOU map under a picture's name
    fs::copy_file(kTiny, map);
    fs::create_hard_link(map, dir / "hard.bmp");
    const std::string text = ReadWholeFile(map);
    const std::string absent = (dir / "absent.png").string();
    const std::string header = (dir / "head.def").string();
    { std::ofstream(header) << "//END OF FILE\n"; }
    struct Case {
        std::vector<std::string> call;
        std::string why;
    };
    // --pov and --peaks are checked like --output, and a --pov-header file counts as an input for
    // --pov.
    const Case cases[] = {
        {{"--output", map, map}, "--output " + map + " is one of the input files"},
        {{"--output", (dir / "." / "m.bmp").string(), kTiny, map}, "is one of the input files"},
        {{"--output", (dir / "hard.bmp").string(), map},
         "is one of the input files"},  // same inode
        {{"--output", absent, absent}, "--output " + absent + " is one of the input files"},
        {{"--pov", map, map}, "--pov " + map + " is one of the input files"},
        {{"--pov", header, "--pov-header", header, kTiny},
         "--pov " + header + " is one of the input files"},
        {{"--peaks", map, "--peak", "1,2,3", map}, "--peaks " + map + " is one of the input files"},
    };
    for (const Case& c : cases) ExpectWrongCall(c.call, c.why);
    // None of the refused calls may have written to, or created, the files they named.
    EXPECT_EQ(ReadWholeFile(map), text);
    EXPECT_EQ(ReadWholeFile(header), "//END OF FILE\n");
    EXPECT_FALSE(fs::exists(absent));
}

TEST(Refusals, HeightOffTheGridIsAWrongCall) {
    TempDir dir;
    const std::string out = (dir / "h.pov").string();
    // With nz = 3 the valid heights are 0 .. 2. 3, -1 and the largest int are refused, and no
    // scene file is written.
    for (const char* height : {"3", "-1", "2147483647"})
        ExpectWrongCall({"--pov", out, "--height", height, kTiny},
                        std::string("--height ") + height + " is outside the 3 grid planes of " +
                            kTiny + " (0 .. 2)");
    EXPECT_FALSE(fs::exists(out));
    const ProgramRun top = RunVyr({"--info", "--height", "2", kTiny});
    EXPECT_EQ(top.status, 0) << top.err;

    // A map without grid planes has no height at all.
    FouText fou;
    // With no grid planes there is no valid height, so even 0 is refused, while the same map
    // without --height is read normally.
    fou.nz = 0;
    const std::string flat = (dir / "flat.fou").string();
    std::ofstream(flat) << fou.Text();
    ExpectWrongCall({"--info", "--height", "0", flat},
                    "--height 0 is outside the 0 grid planes of " + flat);
    EXPECT_EQ(RunVyr({"--info", flat}).status, 0);
}

TEST(Refusals, HugeAnglesAreTakenModulo360) {
    TempDir dir;
    // The second run gets angles already reduced with the same float fmod. Identical pictures then
    // show that the huge angles were reduced, not refused.
    const float reduced = std::fmod(3e38f, 360.0f);
    const std::string huge = (dir / "huge.bmp").string(), same = (dir / "same.bmp").string();
    const ProgramRun a =
        RunVyr({"--output", huge, "--size", "64x48", "--rotate", "3e38,0,-7e37", kTiny});
    const ProgramRun b = RunVyr(
        {"--output", same, "--size", "64x48", "--rotate",
         std::to_string(reduced) + ",0," + std::to_string(std::fmod(-7e37f, 360.0f)), kTiny});
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    const std::string picture = ReadWholeFile(huge);
    // 54 header bytes plus 64 x 48 pixels of 3 bytes gives 9270. A row of 64 * 3 = 192 bytes is a
    // multiple of 4, so rows need no padding.
    ASSERT_EQ(picture.size(), 54u + 64 * 48 * 3);
    EXPECT_EQ(picture, ReadWholeFile(same));
    // Two identical pictures could both be empty. A non-zero byte after the header shows that
    // something was drawn.
    EXPECT_NE(picture.find_first_not_of('\0', 54), std::string::npos);  // not all black
}

TEST(Refusals, AnAtomBeyondTheFloatRangeWritesNoPovFile) {
    TempDir dir;
    FouText fou;
    fou.atoms[0].frac[0] = 3e38f;  // 10 * 3e38 A is beyond the float range
    const std::string map = (dir / "far.fou").string();
    std::ofstream(map) << fou.Text();
    const std::string out = (dir / "far.pov").string();
    // The refusal happens before the target exists: status 2, a "not written" message that numbers
    // atoms from 1, and no file left behind.
    const ProgramRun run = RunVyr({"--pov", out, map});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "vyr: " + out + ": not written: atom 1 has a position that is not a finite number\n");
    EXPECT_FALSE(fs::exists(out));
}

// `--pov /dev/stdout` and pipes: the special file is written, never replaced.
TEST(Refusals, PovIntoAFifoWritesThroughIt) {
    TempDir dir;
    const std::string fifo = (dir / "scene.pov").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // The reader needs its own thread. Opening a FIFO for writing blocks until a reader opens it,
    // so reading after RunVyr would never start.
    std::thread reader([&] { received = ReadWholeFile(fifo); });
    const ProgramRun run = RunVyr({"--pov", fifo, kTiny});
    reader.join();
    EXPECT_EQ(run.status, 0) << run.err;
    // The FIFO must still be a FIFO and the folder's only entry: the scene went through it rather
    // than into a renamed temporary file.
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_THAT(received, HasSubstr("scale <1,1,-1>\n}\n"));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"scene.pov"});
}

TEST(Refusals, DataFilesMustBeRegularFiles) {
    TempDir dir;
    const std::string fifo = (dir / "head.def").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string out = (dir / "x.pov").string();
    // A FIFO given as --pov-header is refused with status 2 before the scene file is created.
    const ProgramRun run = RunVyr({"--pov", out, "--pov-header", fifo, kTiny});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "vyr: " + fifo + " is not a regular file\n");
    EXPECT_FALSE(fs::exists(out));

    // The element table beside a copy of the program.
    const fs::path program = dir / "vyr";
    // Running a copy from the temporary folder makes the program find the FIFO made next as its
    // atompar2.txt, instead of the table beside the built binary.
    fs::copy_file(VYR_BINARY, program);
    ASSERT_EQ(mkfifo((dir / "atompar2.txt").c_str(), 0600), 0);
    const ProgramRun table = RunProgram(program.string(), {"--info", kTiny});
    EXPECT_EQ(table.status, 1);  // as a missing table: the program cannot run
    EXPECT_EQ(table.err, "vyr: " + (dir / "atompar2.txt").string() + " is not a regular file\n");
}

TEST(Refusals, InfoShowsTheElementTablesWarnings) {
    TempDir dir;
    const fs::path program = dir / "vyr";
    fs::copy_file(VYR_BINARY, program);
    // The only element row is numbered 6 where row 1 is expected. The program still runs, counts
    // one element and reports the numbering as a warning in --info's JSON.
    std::ofstream(dir / "atompar2.txt") << "header\n   6   77      0      0    0.4   C \n  -1\n";
    const ProgramRun run = RunProgram(program.string(), {"--info", kTiny});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json info = nlohmann::json::parse(run.out);
    const nlohmann::json& table = info["element_table"];
    EXPECT_EQ(table["file"], (dir / "atompar2.txt").string());
    EXPECT_EQ(table["elements"], 1);
    ASSERT_EQ(table["warnings"].size(), 1u) << table;
    EXPECT_THAT(table["warnings"][0].get<std::string>(),
                HasSubstr("atompar2.txt: line 2: element row 1 is numbered 6"));
}

TEST(Refusals, InfoShowsValuesThatAreNoNumbers) {
    TempDir dir;
    FouText fou;
    // Only point (2, 0, 1) holds a run of asterisks. The warning must count exactly one such
    // value, read as 0, and name its line.
    fou.value = [](int i, int j, int k) {
        return i == 2 && j == 0 && k == 1 ? std::string("*********") : std::to_string(i + j + k);
    };
    const std::string map = (dir / "stars.fou").string();
    std::ofstream(map) << fou.Text();
    const ProgramRun run = RunVyr({"--info", map});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json info = nlohmann::json::parse(run.out);
    // Section 2 starts at line 50; (2, 0) is its seventh value.
    EXPECT_EQ(
        info["maps"][0]["warnings"],
        nlohmann::json::array({map + ": 1 value is not a number and was read as 0, on line 58"}));
}

}  // namespace
}  // namespace vyr::test
