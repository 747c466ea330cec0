// `vyr --peaks`: the peak list file of Cartesian peaks through the primary map.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "run_program.h"

namespace vyr::test {
namespace {

TEST(Peaks, FileHoldsTheFractionalCoordinatesByteForByte) {
    // tiny_ijk: matrix rows (10, 0, -3), (0, 10, 0), (0, 0, 4), no origin shift.
    // Cartesian (0.25, 1, 1) is fractional (0.1, 0.1, 0.25); (10000, 0, 0) is
    // 1000 cells along a, wider than the ten columns of the field.
    TempDir dir;
    const std::string path = (dir / "newatoms.dat").string();
    const ProgramRun run = RunVyr({"--peaks", path, "--peak", "0.25,1,1", "--peak", "-1,0,0",
                                   "--peak", "10000,0,0", Example("tiny_ijk_3x3x3.fou")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadWholeFile(path),
              "#EDIT\n"
              "ATOM Q  1   X=  0.100000  Y=  0.100000  Z=  0.250000 \n"
              "ATOM Q  1   X= -0.100000  Y=  0.000000  Z=  0.000000 \n"
              "ATOM Q  1   X=1000.000000  Y=  0.000000  Z=  0.000000 \n"
              "END\n");
}

TEST(Peaks, GrdMapUsesItsCellAndCentredOrigin) {
    // tiny_1to8 is a GRD cell; its centre (fractional 0.5, 0.5, 0.5) is the
    // Cartesian origin.
    TempDir dir;
    const std::string path = (dir / "p.dat").string();
    const ProgramRun run =
        RunVyr({"--peaks", path, "--peak", "0,0,0", Example("tiny_1to8_2x2x2.grd")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadWholeFile(path),
              "#EDIT\nATOM Q  1   X=  0.500000  Y=  0.500000  Z=  0.500000 \nEND\n");
}

TEST(Peaks, FailuresLeaveAnExistingFileAsItWas) {
    TempDir dir;
    const std::string path = (dir / "keep.dat").string();
    std::ofstream(path) << "old content\n";
    const ProgramRun missingMap =
        RunVyr({"--peaks", path, "--peak", "1,2,3", (dir / "none.fou").string()});
    EXPECT_EQ(missingMap.status, 2);
    EXPECT_EQ(ReadWholeFile(path), "old content\n");

    const std::string unwritable = (dir / "no folder" / "p.dat").string();
    const ProgramRun run =
        RunVyr({"--peaks", unwritable, "--peak", "1,2,3", Example("tiny_ijk_3x3x3.fou")});
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, testing::StartsWith("vyr: " + unwritable));
    EXPECT_FALSE(std::filesystem::exists(dir / "no folder"));
}

}  // namespace
}  // namespace vyr::test
