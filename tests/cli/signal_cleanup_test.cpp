#include "export/signal_cleanup.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "export/atomic_file.h"
#include "run_program.h"

namespace vyr::test {
namespace {

namespace fs = std::filesystem;

// A child process in the middle of an export receives the signal: it must end
// by that signal, as without the handler, and leave only the old file.
TEST(SignalCleanup, InterruptedExportLeavesNoTemporaryFile) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        TempDir dir;
        const std::string target = (dir / "scene.pov").string();
        { std::ofstream(target) << "old"; }
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            RemoveTemporaryFilesOnSignals();
            AtomicFile file(target);
            if (!file.Open()) _exit(10);
            file.Write(std::string(200000, 'x'));
            kill(getpid(), sig);
            _exit(11);  // not reached
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << sig << " exit " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), sig);
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path()))
            names.push_back(e.path().filename());
        EXPECT_EQ(names, std::vector<std::string>{"scene.pov"}) << sig;
        EXPECT_EQ(ReadWholeFile(target), "old");
    }
}

// Started with SIGHUP ignored (nohup), the program keeps ignoring it.
TEST(SignalCleanup, AnIgnoredSignalStaysIgnored) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::signal(SIGHUP, SIG_IGN);
        RemoveTemporaryFilesOnSignals();
        kill(getpid(), SIGHUP);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
}

}  // namespace
}  // namespace vyr::test
