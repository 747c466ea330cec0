/*
 * Tests of writing a file through a temporary file beside it, which replaces the target only on
 * commit. Each test works in a fresh folder of its own and checks the content and also the folder
 * listing, so a leftover temporary file fails the test. Failures are provoked by a missing folder,
 * a file-size limit, and a read-only file or folder, written as an unprivileged user when running
 * as root. Symbolic links and FIFOs must be written through rather than replaced. A replacement of
 * fsync for the whole program records which files get synced, so the last test can check that the
 * temporary file is synced before it replaces the target.
 */
#include "export/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vyr {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder name carries the process id and the test name, so separate test processes and
        // separate tests never share a folder; removing it first clears whatever an interrupted
        // run left behind.
        dir_ = fs::temp_directory_path() /
               ("vyr_atomic_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // Sorted, so expectations can compare against a fixed list; a stray temporary file shows up as
    // an extra name.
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
    EXPECT_EQ(WriteFileAtomically(Path("out.txt"), "head\n" + big).error, "");
    EXPECT_EQ(Read(Path("out.txt")), "head\n" + big);
    EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
}

TEST_F(AtomicFileTest, ReplacesAnExistingFileKeepingItsPermissions) {
    Put(Path("out.txt"), "old content that is longer than the new");
    // 0640 is owner read and write plus group read, the exact set checked after the replace, so a
    // replacement file created with some other mode would fail the check.
    chmod(Path("out.txt").c_str(), 0640);
    EXPECT_EQ(WriteFileAtomically(Path("out.txt"), "new").error, "");
    EXPECT_EQ(Read(Path("out.txt")), "new");
    EXPECT_EQ(fs::status(Path("out.txt")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
}

TEST_F(AtomicFileTest, AbandonedWriteLeavesTheTargetUntouched) {
    Put(Path("out.txt"), "old");
    {
        // Writes go only into the temporary file; leaving the scope without Commit must discard
        // it, as Abort does explicitly below.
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
    // The folder does not exist, so no temporary file can be made; the message names both the
    // target and the folder.
    const std::string missing = Path("no_such_dir/out.txt");
    EXPECT_EQ(WriteFileAtomically(missing, "x").error,
              missing + ": cannot create a temporary file in " + Path("no_such_dir") +
                  ": No such file or directory");
    fs::create_directory(Path("sub"));
    Put(Path("sub/keep"), "k");
    // A directory as target yields an error, and its contents stay as they were.
    EXPECT_EQ(WriteFileAtomically(Path("sub"), "x").error, Path("sub") + ": Is a directory");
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
    // SIGXFSZ is ignored so that passing the 1000-byte limit makes the write return an error
    // instead of terminating the test process; 200000 bytes are far beyond the limit.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string error = WriteFileAtomically(Path("out.txt"), std::string(200000, 'z')).error;
    // The limit and the handler are restored before any expectation, so a failed check does not
    // leave later tests restricted.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(error, Path("out.txt") + ": File too large");
    EXPECT_EQ(Read(Path("out.txt")), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
}

// Root may write any file, so as root the attempt runs as an ordinary user.
std::string WriteAsOrdinaryUser(const std::string& path, const std::string& text) {
    // Without root the caller's own permissions already apply, so no child process is needed.
    if (geteuid() != 0) return WriteFileAtomically(path, text).error;
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    // The privileges are dropped in a child, which leaves the test process as it was; the child's
    // error string comes back over the pipe.
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The group is changed first, because once setuid gives up root the process can no longer
        // change its group. Exit codes 2 and 3 mark a child that could not drop privileges or
        // could not pass the whole message; the parent reports either as "child failed".
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        const std::string error = WriteFileAtomically(path, text).error;
        const ssize_t n = write(fds[1], error.data(), error.size());
        _exit(n == static_cast<ssize_t>(error.size()) ? 0 : 3);
    }
    // The parent's write end is closed so that read returns 0 once the child exits, which ends the
    // loop.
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

// The folder, not the target, refuses the temporary file.
TEST_F(AtomicFileTest, AReadOnlyFolderIsNamed) {
    fs::create_directory(Path("ro"));
    chmod(Path("ro").c_str(), 0555);
    EXPECT_EQ(WriteAsOrdinaryUser(Path("ro/out.txt"), "new"),
              Path("ro/out.txt") + ": cannot create a temporary file in " + Path("ro") +
                  ": Permission denied");
    chmod(Path("ro").c_str(), 0755);
}

TEST_F(AtomicFileTest, ASymbolicLinkKeepsPointingAtTheReplacedFile) {
    Put(Path("real.txt"), "old");
    // The link target is relative and resolves inside the test folder.
    fs::create_symlink("real.txt", Path("link.txt"));
    EXPECT_EQ(WriteFileAtomically(Path("link.txt"), "new").error, "");
    EXPECT_TRUE(fs::is_symlink(Path("link.txt")));
    EXPECT_EQ(Read(Path("real.txt")), "new");
}

TEST_F(AtomicFileTest, ADanglingLinkGetsTheFileItNames) {
    fs::create_directory(Path("sub"));
    fs::create_symlink("sub/made.txt", Path("link.txt"));
    fs::create_symlink("link.txt", Path("chain.txt"));  // a chain of links
    // Through two links the write must reach sub/made.txt, which does not exist yet, and create it
    // there, leaving both links as links.
    EXPECT_EQ(WriteFileAtomically(Path("chain.txt"), "new").error, "");
    EXPECT_TRUE(fs::is_symlink(Path("link.txt")));
    EXPECT_TRUE(fs::is_symlink(Path("chain.txt")));
    EXPECT_EQ(Read(Path("sub/made.txt")), "new");
    EXPECT_EQ(Names(), (std::vector<std::string>{"chain.txt", "link.txt", "sub"}));
}

// A FIFO (like a device or /dev/stdout) is written into, never replaced.
TEST_F(AtomicFileTest, AFifoIsWrittenIntoAndStaysAFifo) {
    ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
    std::string received;
    // The reader runs concurrently because 300000 bytes exceed what a pipe buffers, so the writer
    // can only finish while the data is being drained.
    std::thread reader([&] {
        std::ifstream in(Path("pipe"), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        received = ss.str();
    });
    const std::string text = "head\n" + std::string(300000, 'p');
    EXPECT_EQ(WriteFileAtomically(Path("pipe"), text).error, "");
    reader.join();
    EXPECT_EQ(received, text);
    EXPECT_TRUE(fs::is_fifo(Path("pipe")));
    EXPECT_EQ(Names(), std::vector<std::string>{"pipe"});
    // A link to a FIFO: the FIFO is written, the link stays.
    fs::create_symlink("pipe", Path("to_pipe"));
    // received is reused; the first reader has been joined, so only this thread writes it now.
    std::thread again([&] {
        std::ifstream in(Path("pipe"), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        received = ss.str();
    });
    EXPECT_EQ(WriteFileAtomically(Path("to_pipe"), "second").error, "");
    again.join();
    EXPECT_EQ(received, "second");
    EXPECT_TRUE(fs::is_symlink(Path("to_pipe")));
    EXPECT_TRUE(fs::is_fifo(Path("pipe")));
}

// What the window does when it is closed during an export, and the signal
// handlers of the headless program.
TEST_F(AtomicFileTest, PendingTemporaryFilesCanBeRemovedAtAnyTime) {
    Put(Path("out.txt"), "old");
    AtomicFile first(Path("out.txt"));
    AtomicFile second(Path("new.txt"));
    ASSERT_TRUE(first.Open());
    ASSERT_TRUE(second.Open());
    first.Write(std::string(100000, 'f'));
    EXPECT_EQ(Names().size(), 3u);  // two temporary files beside out.txt
    // Both still-open writers lose their temporary files here, whether or not anything was written
    // into them.
    RemovePendingTemporaryFiles();
    EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
    // With its temporary file gone, the commit fails and the target keeps its old content.
    EXPECT_FALSE(first.Commit());
    EXPECT_EQ(Read(Path("out.txt")), "old");

    // A finished write is no longer pending.
    EXPECT_EQ(WriteFileAtomically(Path("done.txt"), "kept").error, "");
    // Only unfinished writes are removed, so the committed file survives.
    RemovePendingTemporaryFiles();
    EXPECT_EQ(Read(Path("done.txt")), "kept");
}

}  // namespace

// Records the files synced while `g_recordSyncs` is set; the library's calls
// of fsync come here.
bool g_recordSyncs = false;
std::vector<std::string> g_synced;

}  // namespace vyr

// The path of the descriptor is read from its /proc/self/fd link; readlink adds no terminating
// zero, hence the explicit length, and "?" is recorded when it fails. The real sync still runs
// through the raw system call.
extern "C" int fsync(int fd) {
    if (vyr::g_recordSyncs) {
        char path[4096];
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t n = readlink(link.c_str(), path, sizeof path - 1);
        vyr::g_synced.push_back(n > 0 ? std::string(path, static_cast<std::size_t>(n)) : "?");
    }
    return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace vyr {
namespace {

// The data is on disk before the rename, so that a crash right after it never
// leaves an empty file in place of the old one.
TEST_F(AtomicFileTest, TheTemporaryFileIsSyncedBeforeItReplacesTheTarget) {
    Put(Path("out.txt"), "old");
    // Recording is on only around this one call, so syncs made by other tests are not counted.
    g_synced.clear();
    g_recordSyncs = true;
    const std::string error = WriteFileAtomically(Path("out.txt"), "new").error;
    g_recordSyncs = false;
    EXPECT_EQ(error, "");
    ASSERT_EQ(g_synced.size(), 1u);
    const fs::path synced = g_synced[0];
    // The recorded path is the resolved one from /proc, while temp_directory_path may pass through
    // a link, so the folder is compared in canonical form.
    EXPECT_EQ(synced.parent_path(), fs::canonical(dir_));
    // The temporary file has a hidden name that starts with the target's name and a dot.
    EXPECT_EQ(synced.filename().string().rfind(".out.txt.", 0), 0u) << synced;
}

}  // namespace
}  // namespace vyr
