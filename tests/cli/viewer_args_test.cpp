// The viewer's command line and the choice between the viewer and the
// headless modes.
#include "command_line/viewer_args.h"

#include <gtest/gtest.h>

#include "cli/cli.h"
#include "cli/options.h"

namespace vyr::cli {
namespace {

// One row of the command-line table. The stereo mode and files are compared only when ok is true.
struct ArgsCase {
    std::vector<std::string> args;
    bool ok;
    int stereoMode;
    std::vector<std::pair<std::string, bool>> files;  // path, read as GRD
};

// Stereo options map to modes: -s 1, -i 2, -v 3, -a 4, -c 5, -w 6. A file is GRD only if its name
// ends in .grd in any case. "--" makes the rest files, a third file is refused, and options cannot
// be combined as in "-sv".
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
        // The expected ok flag is asserted first, because a mismatch would make the checks below
        // meaningless.
        ASSERT_EQ(parsed.ok, c.ok) << shown << parsed.error;
        if (!c.ok) {
            // A refused call must carry a message for the viewer to show.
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
    // --timing, an option like the others: not after "--" or a file.
    const ViewerArgs timed = ParseViewerArgs({"-a", "--timing", "a.fou"});
    EXPECT_TRUE(timed.ok && timed.timing && timed.stereoMode == 4);
    EXPECT_FALSE(ParseViewerArgs({"a.fou"}).timing);
    // After "--", --timing is a file name; "--timings" is refused rather than taken as --timing.
    const ViewerArgs file = ParseViewerArgs({"--", "--timing"});
    EXPECT_FALSE(file.timing);
    EXPECT_EQ(file.files.at(0).path, "--timing");
    EXPECT_FALSE(ParseViewerArgs({"--timings", "a.fou"}).ok);
}

// --map as in the headless modes: the same maps from the same files, and the
// same message for a wrong value or a wrong count of maps.
TEST(ViewerArgs, MapKindsGiveTheHeadlessMaps) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> maps;  // "path:kind" per model, or the error
    };
    // Gives one "path:kind" string per map. "-" marks a map with no coefficients, such as a FOU or
    // GRD file.
    auto maps = [](const std::vector<MapSource>& sources) {
        std::vector<std::string> out;
        for (const MapSource& s : sources)
            out.push_back(s.path + ":" +
                          (s.coefficients ? CoefficientsName(*s.coefficients) : "-"));
        return out;
    };
    // The kinds must be lowercase and non-empty: 'FO', a trailing comma and an empty value are all
    // refused with this prefix.
    const std::string wrongKind = "--map wants fo, diff or 2fo-fc separated by commas, not ";
    const Case cases[] = {
        {{"r.fcf"}, {"r.fcf:Fo", "r.fcf:Fo-Fc"}},
        {{"--map", "2fo-fc", "r.FCF"}, {"r.FCF:2Fo-Fc"}},
        {{"--map=diff,fo", "r.fcf"}, {"r.fcf:Fo-Fc", "r.fcf:Fo"}},
        {{"--map", "fo", "--", "r.fcf"}, {"r.fcf:Fo"}},
        {{"r.fcf", "m.grd"}, {"r.fcf:Fo", "m.grd:-"}},
        {{"m.fou", "r.fcf"}, {"m.fou:-", "r.fcf:Fo"}},
        {{"--map", "fo,x", "r.fcf"}, {wrongKind + "'fo,x'"}},
        {{"--map", "fo,", "r.fcf"}, {wrongKind + "'fo,'"}},
        {{"--map", "", "r.fcf"}, {wrongKind + "''"}},
        {{"--map", "FO", "r.fcf"}, {wrongKind + "'FO'"}},
        {{"--map", "fo", "m.fou"}, {"--map needs a SHELXL .fcf file"}},
        {{"--map", "fo,diff", "r.fcf", "m.fou"},
         {"at most two maps: PRIMARY [SECONDARY] (an .fcf gives one per --map kind)"}},
        {{"--map", "fo,diff,2fo-fc", "r.fcf"},
         {"at most two maps: PRIMARY [SECONDARY] (an .fcf gives one per --map kind)"}},
    };
    // Each row also goes through the headless parser, which needs a mode, hence "--info" in front.
    // Both parsers must give the same maps or the same message.
    for (const Case& c : cases) {
        const ViewerArgs viewer = ParseViewerArgs(c.args);
        EXPECT_EQ(viewer.ok ? maps(viewer.maps) : std::vector<std::string>{viewer.error}, c.maps)
            << c.args.back();
        std::vector<std::string> info = {"--info"};
        info.insert(info.end(), c.args.begin(), c.args.end());
        const ParsedOptions headless = ParseHeadlessOptions(info);
        EXPECT_EQ(headless.ok ? maps(MapSources(headless.options))
                              : std::vector<std::string>{headless.error},
                  c.maps)
            << c.args.back();
    }
    // Options stay options: the stereo mode beside --map, and --map after a
    // file is a file.
    const ViewerArgs both = ParseViewerArgs({"-a", "--map", "diff", "-w", "r.fcf"});
    ASSERT_TRUE(both.ok) << both.error;
    // -a then -w: the last stereo option decides, giving 6, even with --map between them.
    EXPECT_EQ(both.stereoMode, 6);
    EXPECT_EQ(maps(both.maps), std::vector<std::string>{"r.fcf:Fo-Fc"});
    // After a file, "--map" and "fo" are both files, so "fo" becomes the third file and is
    // refused.
    EXPECT_EQ(ParseViewerArgs({"r.fcf", "--map", "fo"}).error, "too many map files: fo");
    EXPECT_EQ(ParseViewerArgs({"--map"}).error, "--map needs a value: fo, diff or 2fo-fc");
    EXPECT_EQ(ParseViewerArgs({"--map", "fo", "--map=diff", "r.fcf"}).error,
              "--map is given more than once");
}

int g_viewerCalls = 0;
// Returning 40 + argc shows how many arguments Main handed on: {"vyr"} gives 41.
int FakeViewer(int argc, char** /*argv*/) {
    ++g_viewerCalls;
    return 40 + argc;
}

// args is taken by value so the data() pointers point into this copy while Main runs. argv ends
// with a null pointer, as a real main's does.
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
    // 43 means all three words, including "--", reached the viewer unchanged.
    EXPECT_EQ(CallMain({"vyr", "--", "--info"}, FakeViewer), 43);  // a file named --info
    // Main passes the unknown option on without judging it: argc 2 gives 42.
    EXPECT_EQ(CallMain({"vyr", "-x"}, FakeViewer), 42);            // the viewer reports it
    EXPECT_EQ(g_viewerCalls, 4);
    // Without a viewer such calls are wrong.
    EXPECT_EQ(CallMain({"vyr", "a.fou"}, nullptr), 2);
    // Headless calls never reach the viewer.
    testing::internal::CaptureStdout();
    EXPECT_EQ(CallMain({"vyr", "--version"}, FakeViewer), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Vyr 1.0.26\n");
    testing::internal::CaptureStderr();
    // The file named after "--" is missing, so --info fails with 2 without calling the viewer.
    // Standard error is captured to keep its message out of the test log.
    EXPECT_EQ(CallMain({"vyr", "--info", "--", "/nonexistent/x.fou"}, FakeViewer), 2);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_viewerCalls, 4);
}

}  // namespace
}  // namespace vyr::cli
