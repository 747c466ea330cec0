// The viewer's command line and the choice between the viewer and the
// headless modes.
#include "command_line/viewer_args.h"

#include <gtest/gtest.h>

#include "cli/cli.h"

namespace vyr::cli {
namespace {

struct ArgsCase {
    std::vector<std::string> args;
    bool ok;
    int stereoMode;
    std::vector<std::pair<std::string, bool>> files;  // path, read as GRD
};

TEST(ViewerArgs, CasesOfTheCommandLine) {
    const std::vector<ArgsCase> cases = {
        {{}, true, 0, {}},
        {{"-s", "a.fou"}, true, 1, {{"a.fou", false}}},
        {{"-i", "a.fou"}, true, 2, {{"a.fou", false}}},
        {{"-v", "a.fou"}, true, 3, {{"a.fou", false}}},
        {{"-s", "-v", "a.fou"}, true, 3, {{"a.fou", false}}},
        {{"-v", "-s", "a.fou"}, true, 1, {{"a.fou", false}}},  // the last option decides
        {{"-a", "a.fou"}, true, 4, {{"a.fou", false}}},
        {{"-c"}, true, 5, {}},
        {{"-s", "-w", "a.fou"}, true, 6, {{"a.fou", false}}},
        {{"-s"}, true, 1, {}},
        {{"my maps/a b.fou"}, true, 0, {{"my maps/a b.fou", false}}},
        {{"a.fou", "b.grd"}, true, 0, {{"a.fou", false}, {"b.grd", true}}},
        {{"a.GRD", "b.Grd"}, true, 0, {{"a.GRD", true}, {"b.Grd", true}}},
        {{"a.grd.fou"}, true, 0, {{"a.grd.fou", false}}},
        {{"--", "-s"}, true, 0, {{"-s", false}}},
        {{"-i", "--", "-v", "x.grd"}, true, 2, {{"-v", false}, {"x.grd", true}}},
        {{"-"}, true, 0, {{"-", false}}},
        {{"a.fou", "b.fou", "c.fou"}, false, 0, {}},
        {{"-x", "a.fou"}, false, 0, {}},
        {{"--stereo", "a.fou"}, false, 0, {}},
        {{"-sv", "a.fou"}, false, 0, {}},
    };
    for (const ArgsCase& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += "[" + a + "] ";
        const ViewerArgs parsed = ParseViewerArgs(c.args);
        ASSERT_EQ(parsed.ok, c.ok) << shown << parsed.error;
        if (!c.ok) {
            EXPECT_FALSE(parsed.error.empty()) << shown;
            continue;
        }
        EXPECT_EQ(parsed.stereoMode, c.stereoMode) << shown;
        ASSERT_EQ(parsed.files.size(), c.files.size()) << shown;
        for (std::size_t n = 0; n < c.files.size(); ++n) {
            EXPECT_EQ(parsed.files[n].path, c.files[n].first) << shown;
            EXPECT_EQ(parsed.files[n].grd, c.files[n].second) << shown;
        }
    }
}

int g_viewerCalls = 0;
int FakeViewer(int argc, char** /*argv*/) {
    ++g_viewerCalls;
    return 40 + argc;
}

int CallMain(std::vector<std::string> args, ViewerLauncher viewer) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return Main(static_cast<int>(args.size()), argv.data(), viewer);
}

TEST(ViewerArgs, MainHandsEveryNonHeadlessCallToTheViewer) {
    g_viewerCalls = 0;
    EXPECT_EQ(CallMain({"vyr"}, FakeViewer), 41);
    EXPECT_EQ(CallMain({"vyr", "-s", "a.fou"}, FakeViewer), 43);
    EXPECT_EQ(CallMain({"vyr", "--", "--info"}, FakeViewer), 43);  // a file named --info
    EXPECT_EQ(CallMain({"vyr", "-x"}, FakeViewer), 42);            // the viewer reports it
    EXPECT_EQ(g_viewerCalls, 4);
    // Without a viewer such calls are wrong.
    EXPECT_EQ(CallMain({"vyr", "a.fou"}, nullptr), 2);
    // Headless calls never reach the viewer.
    testing::internal::CaptureStdout();
    EXPECT_EQ(CallMain({"vyr", "--version"}, FakeViewer), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Vyr 1.0.26\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(CallMain({"vyr", "--info", "--", "/nonexistent/x.fou"}, FakeViewer), 2);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_viewerCalls, 4);
}

}  // namespace
}  // namespace vyr::cli
