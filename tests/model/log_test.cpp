/*
 * Tests the log writer through the environment. VYR_LOG names the file; without it the path comes
 * from XDG_STATE_HOME or HOME. ResetLogForTesting starts a new run, so the next WriteLog truncates
 * the file. A static initialiser points VYR_LOG at a temporary file before any test runs. The
 * fixture saves that value and clears a per-process folder, then restores the variable and log
 * state afterwards.
 */
#include "model/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace vyr {
namespace {

namespace fs = std::filesystem;

// Every test of this program that reads a map logs it: keep that out of the
// user's own log.
const bool kLogInTemp = [] {
    // Runs during static initialisation, before any test; an existing VYR_LOG is left alone.
    if (std::getenv("VYR_LOG") == nullptr) {
        static const std::string path = (fs::temp_directory_path() / "vyr_core_tests.log").string();
        setenv("VYR_LOG", path.c_str(), 1);
    }
    return true;
}();

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Log : public ::testing::Test {
  protected:
    void SetUp() override {
        // kLogInTemp has set VYR_LOG before the tests start and TearDown puts it back, so getenv
        // finds a value here to copy.
        saved = std::getenv("VYR_LOG");
        // The process id in the name keeps concurrent test runs from sharing the folder.
        folder = fs::temp_directory_path() / ("vyr_log_test_" + std::to_string(::getpid()));
        fs::remove_all(folder);
    }
    void TearDown() override {
        fs::remove_all(folder);
        setenv("VYR_LOG", saved.c_str(), 1);
        // Resets after restoring the variable, so the next test's first WriteLog opens the
        // restored path afresh.
        ResetLogForTesting();
    }
    std::string saved;
    fs::path folder;
};

TEST_F(Log, FirstCallWritesDateAndEmptyLineThenTextsAndTruncates) {
    const fs::path file = folder / "sub" / "my.log";
    setenv("VYR_LOG", file.c_str(), 1);
    ResetLogForTesting();
    WriteLog("/data/a.fou");
    // A lone newline adds just one line break, since texts are appended as given.
    WriteLog("\n");
    WriteLog("second\n");
    const std::string text = Slurp(file);
    const std::regex form(
        "(Mon|Tue|Wed|Thu|Fri|Sat|Sun) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
        "[ 123][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}\n\n/data/a.fou\nsecond\n");
    EXPECT_TRUE(std::regex_match(text, form)) << text;
    // The date line is 24 characters: weekday, month, day number padded to two columns, time and a
    // four-digit year. The missing folder sub was created by the writer.
    EXPECT_EQ(text.find('\n'), 24u);

    ResetLogForTesting();  // a new run truncates
    WriteLog("x");
    // Only the first WriteLog after the reset truncates, and a new date line and blank line come
    // before x.
    EXPECT_EQ(Slurp(file).substr(24), "\n\nx");
}

TEST_F(Log, DefaultsToTheStateFolder) {
    unsetenv("VYR_LOG");
    const char* oldXdg = std::getenv("XDG_STATE_HOME");
    const std::string keepXdg = oldXdg ? oldXdg : "";
    setenv("XDG_STATE_HOME", folder.c_str(), 1);
    // With VYR_LOG unset the path is XDG_STATE_HOME/vyr/Vyr.log; without XDG_STATE_HOME it falls
    // back to HOME/.local/state/vyr/Vyr.log.
    EXPECT_EQ(LogFilePath(), (folder / "vyr" / "Vyr.log").string());
    ResetLogForTesting();
    WriteLog("in state\n");
    EXPECT_EQ(Slurp(folder / "vyr" / "Vyr.log").substr(24), "\n\nin state\n");
    unsetenv("XDG_STATE_HOME");
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(LogFilePath(), "/home/someone/.local/state/vyr/Vyr.log");
    setenv("HOME", home.c_str(), 1);
    // HOME and XDG_STATE_HOME are put back here, since TearDown restores only VYR_LOG.
    if (oldXdg) setenv("XDG_STATE_HOME", keepXdg.c_str(), 1);
}

TEST_F(Log, UnwritableLogSwitchesLoggingOffSilently) {
    fs::create_directories(folder);
    const fs::path blocker = folder / "file";
    std::ofstream(blocker) << "not a folder";
    // A path under a regular file, so no folder can be made for it.
    const fs::path file = blocker / "Vyr.log";  // a folder that cannot exist
    setenv("VYR_LOG", file.c_str(), 1);
    ResetLogForTesting();
    WriteLog("a");
    WriteLog("b");
    EXPECT_FALSE(fs::exists(file));
    // The blocking file is left untouched by the failed attempts.
    EXPECT_EQ(Slurp(blocker), "not a folder");
    // Logging stays off even when the place becomes writable.
    fs::remove(blocker);
    fs::create_directories(blocker);
    WriteLog("c");
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace vyr
