// Maps from a SHELXL .fcf on the command line: which maps --map picks, and
// `vyr --info` on an .fcf with its .res beside it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "../model/shelx_fixture.h"
#include "cli/options.h"
#include "run_program.h"

namespace vyr::test {
namespace {

using cli::ParseHeadlessOptions;

// Each case pairs the arguments with either the "path:kind" entries that MapSources returns, in
// order, or the one parse error. An .fcf given without --map yields Fo as the first map and Fo-Fc
// as the second.
TEST(FcfMapOptions, MapsPickedPerFileAndRefusedCalls) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> maps;  // "path:kind" per model, or the error
    };
    // A refused parse becomes a one-element vector holding its error, so accepted and refused
    // calls compare against the same Case field.
    auto sources = [](const std::vector<std::string>& args) {
        const cli::ParsedOptions p = ParseHeadlessOptions(args);
        if (!p.ok) return std::vector<std::string>{p.error};
        std::vector<std::string> out;
        // A source without coefficients, such as a .grd, prints "-" in place of a kind.
        for (const cli::MapSource& s : cli::MapSources(p.options))
            out.push_back(s.path + ":" +
                          (s.coefficients ? CoefficientsName(*s.coefficients) : "-"));
        return out;
    };
    // The upper-case "r.FCF" is still accepted, and "diff,fo" keeps its order (Fo-Fc before Fo).
    // The --peaks call takes only the Fo map. The last refused case asks for two kinds plus a
    // second file, which would be three maps.
    const Case cases[] = {
        {{"--info", "r.fcf"}, {"r.fcf:Fo", "r.fcf:Fo-Fc"}},
        {{"--info", "--map", "2fo-fc", "r.FCF"}, {"r.FCF:2Fo-Fc"}},
        {{"--info", "--map", "diff,fo", "r.fcf"}, {"r.fcf:Fo-Fc", "r.fcf:Fo"}},
        {{"--info", "r.fcf", "m.grd"}, {"r.fcf:Fo", "m.grd:-"}},
        {{"--peaks", "p.txt", "--peak", "0,0,0", "r.fcf"}, {"r.fcf:Fo"}},
        {{"--info", "--map", "fo,x", "r.fcf"},
         {"--map wants fo, diff or 2fo-fc separated by commas, not 'fo,x'"}},
        {{"--info", "--map", "fo", "m.fou"}, {"--map needs a SHELXL .fcf file"}},
        {{"--info", "--map", "fo,diff", "r.fcf", "m.fou"},
         {"at most two maps: PRIMARY [SECONDARY] (an .fcf gives one per --map kind)"}},
        {{"--info", "--levels2", "1,2,3", "--map", "fo", "r.fcf"},
         {"--levels2 needs a SECONDARY map"}},
    };
    // The last argument labels a failing case in the test output.
    for (const Case& c : cases) EXPECT_EQ(sources(c.args), c.maps) << c.args.back();
}

TEST(FcfMapInfo, FoPrimaryAndDifferenceSecondaryWithTheResAtoms) {
    TempDir dir;
    const Structure s = OrthorhombicP212121();
    const std::vector<Reflection> sphere =
        s.Sphere([](double fc, double d) { return fc * (1.0 + 0.2 * std::sin(4 * d)); });
    std::ofstream(dir / "r.fcf") << FcfText(s, s.Unique(sphere));
    // The .res shares the stem of the .fcf, and the 3 atoms checked below are read from it.
    std::ofstream(dir / "r.res") << ResText(s);
    const ProgramRun run = RunVyr({"--info", (dir / "r.fcf").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json info = nlohmann::json::parse(run.out);
    ASSERT_EQ(info["maps"].size(), 2u);
    const char* titles[2] = {"Fo map of r.fcf, without F000 (mean 0)",
                             "Fo-Fc map of r.fcf, without F000 (mean 0)"};
    for (int m = 0; m < 2; ++m) {
        const nlohmann::json& map = info["maps"][m];
        EXPECT_EQ(map["format"], "SHELXL");
        EXPECT_EQ(map["title"], titles[m]);
        EXPECT_EQ(map["atoms"], 3);
        // Both maps come from the one .fcf, so they share the same grid size.
        EXPECT_EQ(map["size"], nlohmann::json::array({24, 27, 32}));
    }
}

}  // namespace
}  // namespace vyr::test
