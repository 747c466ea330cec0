// The level colours live in one table; the shipped POV-Ray header repeats
// them as Map{m}Level{l}Color for the scene files. This ties the two.
#include "model/level_colors.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace vyr {
namespace {

TEST(LevelColors, ShippedPovHeaderDeclaresTheScreenColours) {
    std::ifstream in(VYR_RESOURCES_DIR "/Vyr_POVray_head.def");
    ASSERT_TRUE(in) << "no POV-Ray header in " VYR_RESOURCES_DIR;
    std::stringstream text;
    text << in.rdbuf();
    const std::string header = text.str();
    // "#declare Map0Level1Color = rgb <0, 0, 1>;" with any spacing and numbers.
    const std::regex declare(
        R"(#declare\s+Map(\d)Level(\d)Color\s*=\s*rgb\s*<\s*([-+0-9.eE]+)\s*,\s*([-+0-9.eE]+)\s*,\s*([-+0-9.eE]+)\s*>)");
    int seen[2][3] = {};
    for (auto it = std::sregex_iterator(header.begin(), header.end(), declare);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& d = *it;
        const int m = std::stoi(d[1]), l = std::stoi(d[2]);
        ASSERT_TRUE(m < 2 && l < 3) << d[0];
        ++seen[m][l];
        for (int c = 0; c < 3; ++c)
            EXPECT_FLOAT_EQ(std::stof(d[3 + c]), kLevelColors[m][l][c])
                << "Map" << m << "Level" << l << "Color component " << c;
    }
    for (int m = 0; m < 2; ++m)
        for (int l = 0; l < 3; ++l)
            EXPECT_EQ(seen[m][l], 1) << "Map" << m << "Level" << l << "Color declared";
}

}  // namespace
}  // namespace vyr
