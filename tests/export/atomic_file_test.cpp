#include "export/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vyr {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("vyr_atomic_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static void Put(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path dir_;
};

TEST_F(AtomicFileTest, WritesANewFileAndLeavesNothingElse) {
    const std::string big(300000, 'x');  // larger than the write buffer
    EXPECT_EQ(WriteFileAtomically(Path("out.txt"), "head\n" + big), "");
    EXPECT_EQ(Read(Path("out.txt")), "head\n" + big);
    EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
}

TEST_F(AtomicFileTest, ReplacesAnExistingFileKeepingItsPermissions) {
    Put(Path("out.txt"), "old content that is longer than the new");
    chmod(Path("out.txt").c_str(), 0640);
    EXPECT_EQ(WriteFileAtomically(Path("out.txt"), "new"), "");
    EXPECT_EQ(Read(Path("out.txt")), "new");
    EXPECT_EQ(fs::status(Path("out.txt")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
}

TEST_F(AtomicFileTest, AbandonedWriteLeavesTheTargetUntouched) {
    Put(Path("out.txt"), "old");
    {
        AtomicFile file(Path("out.txt"));
        ASSERT_TRUE(file.Open());
        file.Write(std::string(200000, 'y'));
    }  // no Commit: a cancelled export
    EXPECT_EQ(Read(Path("out.txt")), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});

    AtomicFile file(Path("new.txt"));
    ASSERT_TRUE(file.Open());
    file.Write("partial");
    file.Abort();
    EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
}

TEST_F(AtomicFileTest, UnwritableTargetsNameTheFileAndTheCause) {
    const std::string missing = Path("no_such_dir/out.txt");
    EXPECT_EQ(WriteFileAtomically(missing, "x"), missing + ": No such file or directory");
    fs::create_directory(Path("sub"));
    Put(Path("sub/keep"), "k");
    EXPECT_EQ(WriteFileAtomically(Path("sub"), "x"), Path("sub") + ": Is a directory");
    EXPECT_EQ(Read(Path("sub/keep")), "k");
    EXPECT_EQ(Names(), std::vector<std::string>{"sub"});
}

// A file-size limit makes the write itself fail part way.
TEST_F(AtomicFileTest, FailedWriteRemovesTheTemporaryFileAndKeepsTheTarget) {
    Put(Path("out.txt"), "old");
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 1000;
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string error = WriteFileAtomically(Path("out.txt"), std::string(200000, 'z'));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(error, Path("out.txt") + ": File too large");
    EXPECT_EQ(Read(Path("out.txt")), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
}

// Root may write any file, so as root the attempt runs as an ordinary user.
std::string WriteAsOrdinaryUser(const std::string& path, const std::string& text) {
    if (geteuid() != 0) return WriteFileAtomically(path, text);
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        const std::string error = WriteFileAtomically(path, text);
        const ssize_t n = write(fds[1], error.data(), error.size());
        _exit(n == static_cast<ssize_t>(error.size()) ? 0 : 3);
    }
    close(fds[1]);
    std::string error;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) error.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
    return error;
}

TEST_F(AtomicFileTest, AReadOnlyFileIsNotReplaced) {
    Put(Path("ro.txt"), "old");
    chmod(Path("ro.txt").c_str(), 0444);
    chmod(dir_.c_str(), 0777);  // the folder itself would allow the rename
    EXPECT_EQ(WriteAsOrdinaryUser(Path("ro.txt"), "new"), Path("ro.txt") + ": Permission denied");
    EXPECT_EQ(Read(Path("ro.txt")), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"ro.txt"});
}

TEST_F(AtomicFileTest, ASymbolicLinkKeepsPointingAtTheReplacedFile) {
    Put(Path("real.txt"), "old");
    fs::create_symlink("real.txt", Path("link.txt"));
    EXPECT_EQ(WriteFileAtomically(Path("link.txt"), "new"), "");
    EXPECT_TRUE(fs::is_symlink(Path("link.txt")));
    EXPECT_EQ(Read(Path("real.txt")), "new");
}

}  // namespace
}  // namespace vyr
