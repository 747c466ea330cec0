// `vyr --pov`: the POV-Ray scene of a view, as the window would export it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "run_program.h"

namespace vyr::test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

// Splits on '\n' only, so a trailing '\r' stays on the line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Cylinders inside each union, keyed by the union's closing pigment line.
std::map<std::string, int> CylindersPerUnion(const std::string& text) {
    // The count restarts at each "union {" and after each pigment line, so a pigment line takes
    // the cylinders written just before it. Unions with the same pigment line add into one entry.
    std::map<std::string, int> counts;
    int open = 0;
    for (const std::string& line : Lines(text)) {
        if (line == "union {")
            open = 0;
        else if (line.rfind("cylinder{", 0) == 0)
            ++open;
        else if (line.rfind("pigment", 0) == 0)
            counts[line] += open, open = 0;
    }
    return counts;
}

// The twelve numbers of the matrix statement.
std::vector<double> MatrixNumbers(const std::string& text) {
    std::vector<double> v;
    const std::vector<std::string> lines = Lines(text);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (lines[n] != "matrix <") continue;
        // Reads the four rows after "matrix <", stepping over the comma after each number. Every
        // matrix statement in the text is appended.
        for (std::size_t r = n + 1; r <= n + 4 && r < lines.size(); ++r) {
            std::istringstream row(lines[r]);
            for (double x; row >> x;) {
                v.push_back(x);
                char comma;
                row >> comma;
            }
        }
    }
    return v;
}

// Runs --info and --pov on a map; returns the map's JSON and the POV text.
std::pair<nlohmann::json, std::string> InfoAndPov(const std::string& map, const TempDir& dir,
                                                  const std::vector<std::string>& extra = {}) {
    const std::string pov = (dir / "scene.pov").string();
    std::vector<std::string> args{"--pov", pov};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(map);
    // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that returns a
    // value.
    const ProgramRun run = RunVyr(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    const ProgramRun info = RunVyr({"--info", map});
    EXPECT_EQ(info.status, 0) << info.err;
    // Only the first map's JSON is returned.
    return {nlohmann::json::parse(info.out)["maps"][0], ReadWholeFile(pov)};
}

TEST(Pov, HeaderThenTheSceneWithOneCylinderPerSegment) {
    TempDir dir;
    const std::string header = (dir / "head.def").string();
    // The header has a CRLF line and a line after the end marker. The output must keep only the
    // lines before the marker, with the '\r' dropped.
    std::ofstream(header, std::ios::binary)
        << "// my header\r\n#declare X = 1;\n//END OF FILE\nnot copied\n";
    const auto [m, text] = InfoAndPov(Example("tiny_ijk_3x3x3.fou"), dir, {"--pov-header", header});
    EXPECT_THAT(text, StartsWith("// my header\n#declare X = 1;\nunion {\nunion {\n"));
    EXPECT_THAT(text, testing::EndsWith("}\nscale <1,1,-1>\n}\n"));
    EXPECT_EQ(text.find("not copied"), std::string::npos);
    EXPECT_THAT(text, HasSubstr("sphere {< 0.250000 , 1.000000 , 1.000000 > , AtomRadiusForC  "
                                "pigment {color ColorForC }}\n"));

    // Every segment --info counts is one cylinder (none of this map is short),
    // the 2D map is written for every level, then the bond, cell and frame.
    const std::map<std::string, int> counts = CylindersPerUnion(text);
    for (int l = 0; l < 3; ++l) {
        const std::string level = "Map0Level" + std::to_string(l) + "Color";
        // The two pigment spellings tell the 3D contour unions from the 2D map unions of the same
        // level.
        EXPECT_EQ(counts.at("pigment { color " + level + "}}"), m["contours3d"][l].get<int>());
        EXPECT_EQ(counts.at("pigment { color " + level + " } }"), m["contours2d"][l].get<int>());
    }
    EXPECT_EQ(counts.at("pigment {color Gray70}"), 1);
    // A cell has 12 edges and the 2D map's frame 4, so this pigment carries 16 cylinders.
    EXPECT_EQ(counts.at("pigment {color Gray80}}"), 12 + 4);  // cell edges and 2D-map frame
}

TEST(Pov, RealMapWritesItsSegmentsButTheDegenerateOnes) {
    TempDir dir;
    const auto [m, text] = InfoAndPov(Example("quartz_SiO2_rho_48x46x50.fou"), dir);
    const std::map<std::string, int> counts = CylindersPerUnion(text);
    for (int l = 0; l < 3; ++l) {
        const int traced = m["contours3d"][l].get<int>();
        const int written = counts.at("pigment { color Map0Level" + std::to_string(l) + "Color}}");
        EXPECT_LE(written, traced);
        // Up to 2% of traced segments may be dropped, for example 2 of 100.
        EXPECT_GE(written, traced * 0.98)
            << l;  // segments that cut a cell corner closely are shorter than 0.001
    }
    // One Gray70 cylinder per bond that --info reports.
    EXPECT_EQ(counts.at("pigment {color Gray70}"), m["bonds"].get<int>());
}

TEST(Pov, MatrixFollowsZoomAndScreenRotation) {
    TempDir dir;
    const std::string pov = (dir / "a.pov").string();
    const std::string map = Example("tiny_ijk_3x3x3.fou");
    ProgramRun run = RunVyr({"--pov", pov, map});
    ASSERT_EQ(run.status, 0) << run.err;
    // With no options the matrix is the identity with a zero translation row.
    EXPECT_THAT(ReadWholeFile(pov), HasSubstr("matrix <\n1.000000 , 0.000000 , 0.000000 ,\n"
                                              "0.000000 , 1.000000 , 0.000000 ,\n"
                                              "0.000000 , 0.000000 , 1.000000 ,\n"
                                              "0.000000 , 0.000000 , 0.000000  \n>\n"));

    // A quarter turn about the screen's z axis (counter-clockwise seen from +z)
    // takes x to y; the zoom scales every column.
    run = RunVyr({"--pov", pov, "--zoom", "2", "--rotate", "0,0,90", map});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<double> m = MatrixNumbers(ReadWholeFile(pov));
    // The rows are where x, y and z go: x to (0, 2, 0), y to (-2, 0, 0), z to (0, 0, 2), with no
    // translation.
    const std::vector<double> expected = {0, 2, 0, -2, 0, 0, 0, 0, 2, 0, 0, 0};
    ASSERT_EQ(m.size(), expected.size());
    // The tolerance absorbs the six printed decimals and a cosine of 90 degrees that is not
    // exactly zero.
    for (std::size_t n = 0; n < m.size(); ++n) EXPECT_NEAR(m[n], expected[n], 1e-5) << n;
}

TEST(Pov, DefaultHeaderIsTheOneBesideTheProgram) {
    TempDir dir;
    const std::string pov = (dir / "a.pov").string();
    const ProgramRun run = RunVyr({"--pov", pov, Example("tiny_ijk_3x3x3.fou")});
    ASSERT_EQ(run.status, 0) << run.err;
    // The default header is read from beside the built program.
    const std::string header =
        ReadWholeFile(std::filesystem::path(VYR_BINARY).parent_path() / "Vyr_POVray_head.def");
    // An empty header would make the StartsWith check below pass trivially.
    ASSERT_FALSE(header.empty());
    std::string copied;
    for (const std::string& line : Lines(header)) {
        if (line.rfind("//END OF FILE", 0) == 0) break;
        // The copy stops at the end marker and drops a trailing '\r', mirroring the header test
        // above.
        copied +=
            (line.empty() || line.back() != '\r' ? line : line.substr(0, line.size() - 1)) + "\n";
    }
    EXPECT_THAT(ReadWholeFile(pov), StartsWith(copied + "union {\nunion {\n"));
}

TEST(Pov, MissingHeaderWritesNothingAndKeepsAnOldFile) {
    TempDir dir;
    const std::string pov = (dir / "old.pov").string();
    std::ofstream(pov) << "old scene\n";
    const std::string header = (dir / "missing.def").string();
    const ProgramRun run =
        RunVyr({"--pov", pov, "--pov-header", header, Example("tiny_ijk_3x3x3.fou")});
    // A missing header file is an error that names the path, and the old scene stays as it was.
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, HasSubstr(header));
    EXPECT_EQ(ReadWholeFile(pov), "old scene\n");
    // The folder must hold only old.pov afterwards.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);  // no temporary file left behind
}

}  // namespace
}  // namespace vyr::test
