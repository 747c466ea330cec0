/*
 * Checks that the scene's peak list is saved as a text file of the form #EDIT, one ATOM line per
 * peak, then END. Peaks are written straight into the scene's peak array with AddCart.
 * SavePeakList is then called, and the file it writes is read back whole and compared character by
 * character. Each test has its own empty directory and a primary map whose matrix and origin shift
 * make the Cartesian-to-fractional conversion easy to work by hand. The failure tests check that
 * the old file and the peak records stay as they were, and that no extra file is left behind.
 */
#include "structure/peak_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "model/scene.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;

class PeakFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep runs and tests apart, and the remove_all below
        // clears anything left from an earlier run that stopped part way.
        dir_ = fs::temp_directory_path() /
               ("vyr_peaks_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Primary map: Cartesian = 2 * (fractional - (0.5, 0, 0)) on x, 4 * y, 0.5 * z.
        DensityMap& map = scene_.m_Model[0].m_Map;
        // Fractional = Cartesian / scale, plus 0.5 on x. For example, Cartesian (0, 1, -0.0625)
        // becomes (0/2 + 0.5, 1/4, -0.0625/0.5) = (0.5, 0.25, -0.125), as the first test expects.
        const float ortho[9] = {2, 0, 0, 0, 4, 0, 0, 0, 0.5f};
        std::copy_n(ortho, 9, map.m_fOrtho);
        map.m_fOriginShift[0] = 0.5f;
    }
    void TearDown() override { fs::remove_all(dir_); }

    void AddCart(float x, float y, float z) {
        // The record is appended at m_iNatoms with no check against the array size, so a test must
        // add no more peaks than the list holds.
        AtomRecord& p = scene_.m_Peaks.m_Atom[scene_.m_Peaks.m_iNatoms++];
        p.fCart[0] = x;
        p.fCart[1] = y;
        p.fCart[2] = z;
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    fs::path dir_;
    CDensityScene scene_;
};

TEST_F(PeakFileTest, OnePeakGivesThreeLines) {
    AddCart(0, 1, -0.0625f);  // fractional (0.5, 0.25, -0.125)
    const Result r = SavePeakList(scene_, Path("newatoms.dat"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Read(Path("newatoms.dat")),
              "#EDIT\n"
              "ATOM Q  1   X=  0.500000  Y=  0.250000  Z= -0.125000 \n"
              "END\n");
    // After a successful save, the fractional coordinates it computed are stored back in the peak
    // record.
    const float* f = scene_.m_Peaks.m_Atom[0].fFrac;
    EXPECT_EQ(f[0], 0.5f);
    EXPECT_EQ(f[1], 0.25f);
    EXPECT_EQ(f[2], -0.125f);
}

TEST_F(PeakFileTest, NegativeAndLargeCoordinatesWidenTheLine) {
    AddCart(-3, -4, 0.25f);     // (-1, -1, 0.5): outside the cell
    // Each coordinate field is ten characters wide. A longer number widens the line rather than
    // being cut: 1000.500000 takes eleven.
    AddCart(2000, 4000, 1024);  // (1000.5, 1000, 2048): more than ten characters
    AddCart(-20000, 0, 0);      // (-9999.5, 0, 0)
    ASSERT_TRUE(SavePeakList(scene_, Path("p.dat")).ok);
    EXPECT_EQ(Read(Path("p.dat")),
              "#EDIT\n"
              "ATOM Q  1   X= -1.000000  Y= -1.000000  Z=  0.500000 \n"
              "ATOM Q  1   X=1000.500000  Y=1000.000000  Z=2048.000000 \n"
              "ATOM Q  1   X=-9999.500000  Y=  0.000000  Z=  0.000000 \n"
              "END\n");
    // Saving again gives the same file.
    ASSERT_TRUE(SavePeakList(scene_, Path("q.dat")).ok);
    // The output depends only on the peaks, so a second save writes identical bytes.
    EXPECT_EQ(Read(Path("q.dat")), Read(Path("p.dat")));
}

TEST_F(PeakFileTest, UnwritableFileKeepsTheOldFileAndThePeaks) {
    AddCart(0, 1, -0.0625f);
    const std::string missing = Path("no_dir/newatoms.dat");
    Result r = SavePeakList(scene_, missing);
    EXPECT_FALSE(r.ok);
    // The temporary file is made in the target's own directory. A missing directory therefore
    // fails before any write, and the error gives both paths and the system's error text.
    EXPECT_EQ(r.error, missing + ": cannot create a temporary file in " + Path("no_dir") +
                           ": No such file or directory");
    EXPECT_EQ(scene_.m_Peaks.m_Atom[0].fFrac[0], 0.0f);  // not converted
    EXPECT_FALSE(fs::exists(Path("no_dir")));

    // A folder in the way of the target.
    fs::create_directory(Path("taken"));
    r = SavePeakList(scene_, Path("taken"));
    EXPECT_FALSE(r.ok);
    // A directory in the target's place is refused by name and left in place, and the list keeps
    // its one peak.
    EXPECT_EQ(r.error, Path("taken") + ": Is a directory");
    EXPECT_TRUE(fs::is_directory(Path("taken")));
    EXPECT_EQ(scene_.m_Peaks.m_iNatoms, 1);
}

// The largest float through the inverse of 0.5 on z is beyond the float range.
TEST_F(PeakFileTest, APeakWhoseFractionsAreNotFiniteIsRefused) {
    std::ofstream(Path("newatoms.dat")) << "old";
    AddCart(0, 1, -0.0625f);
    // Even though only the second peak fails, the whole list is refused: the first peak's
    // fractions are not stored either. Peaks are numbered from 1 in the message.
    AddCart(0, 0, 3e38f);
    const Result r = SavePeakList(scene_, Path("newatoms.dat"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, Path("newatoms.dat") +
                           ": not written: peak 2 has a position that is not a finite number");
    EXPECT_EQ(Read(Path("newatoms.dat")), "old");
    EXPECT_EQ(scene_.m_Peaks.m_Atom[0].fFrac[0], 0.0f);  // the list is unchanged
}

// A file-size limit makes the write fail part way through the file.
TEST_F(PeakFileTest, FailedWriteKeepsTheOldFileAndThePeaks) {
    for (int i = 0; i < 100; ++i) AddCart(2, 4, 0.5f);
    {
        std::ofstream old(Path("newatoms.dat"), std::ios::binary);
        old << "old";
    }
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    // Each line here is 54 bytes, for fractional (1.5, 1, 1). With the 6-byte header and 4-byte
    // END, that gives 6 + 100 * 54 + 4 = 5410.
    small.rlim_cur = 1000;  // the file needs 5,410 bytes
    // With SIGXFSZ ignored, going over the limit makes the write fail with "File too large"
    // instead of ending the test process.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const Result r = SavePeakList(scene_, Path("newatoms.dat"));
    // The limit and the signal handler are restored before any assertion, so a failed ASSERT
    // cannot leave them in force for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, Path("newatoms.dat") + ": File too large");
    EXPECT_EQ(Read(Path("newatoms.dat")), "old");
    EXPECT_EQ(scene_.m_Peaks.m_Atom[99].fFrac[0], 0.0f);
    // Only the old file is left, so the temporary file was removed after the write failed.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST(PeakFileFormat, EmptyListIsEditAndEnd) {
    // A null array with a count of zero gives just the header and the END line.
    EXPECT_EQ(FormatPeakList(nullptr, 0), "#EDIT\nEND\n");
}

}  // namespace
}  // namespace vyr
