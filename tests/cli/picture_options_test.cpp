// The picture options of --output: parsing, and the figures they lead to.
#include "view/picture_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/options.h"
#include "view/stereo_modes.h"

namespace vyr::cli {
namespace {

// Builds "--output x.png <extra> a.fou" and only parses it; no map is read.
ParsedOptions Output(std::vector<std::string> extra) {
    std::vector<std::string> args = {"--output", "x.png"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back("a.fou");
    return ParseHeadlessOptions(args);
}

TEST(PictureOptions, ParsedIntoThePicture) {
    const ParsedOptions p = Output({"--stereo", "cross", "--samples", "8", "--scale-lines",
                                    "--background", "255,0,51", "--hide", "cell,2d,bonds"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.picture.stereoMode, kStereoCrossEyed);
    EXPECT_EQ(p.options.picture.samples, 8);
    EXPECT_TRUE(p.options.picture.scaled);
    // Colour components are divided by 255: 51 / 255 = 0.2.
    EXPECT_EQ(*p.options.background, (Triple{1.0f, 0.0f, 0.2f}));
    // Hidden parts combine as a bitmask of their flags.
    EXPECT_EQ(p.options.picture.hidden, unsigned(kHideCell | kHide2D | kHideBonds));

    // Without picture options: mono, one sample, unscaled lines, no background and nothing hidden.
    const ParsedOptions d = Output({});
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.options.picture.stereoMode, kStereoMono);
    EXPECT_EQ(d.options.picture.samples, 1);
    EXPECT_FALSE(d.options.picture.scaled);
    EXPECT_FALSE(d.options.background.has_value());
    EXPECT_EQ(d.options.picture.hidden, 0u);

    struct Named {
        const char* name;
        int mode;
    };
    // Each stereo name maps to a mode number.
    for (const Named n : {Named{"mono", 0}, Named{"rows", 2}, Named{"columns", 3},
                          Named{"anaglyph", 4}, Named{"wall", 6}})
        EXPECT_EQ(Output({"--stereo", n.name}).options.picture.stereoMode, n.mode) << n.name;
}

TEST(PictureOptions, WrongValuesAndModesAreRefused) {
    const std::vector<std::vector<std::string>> bad = {
        {"--stereo", "quad"},      {"--stereo", ""},           {"--samples", "0"},
        {"--samples", "65"},       {"--samples", "2.5"},       {"--background", "256,0,0"},
        {"--background", "1,2"},   {"--background", "purple"}, {"--background", "-1,0,0"},
        {"--hide", "cell,,atoms"}, {"--hide", "Cell"},         {"--hide", ""},
    };
    for (const auto& extra : bad) EXPECT_FALSE(Output(extra).ok) << extra[0] << " " << extra[1];
    // A picture option given with --pov instead of --output is refused with this exact message.
    const ParsedOptions pov = ParseHeadlessOptions({"--pov", "x.pov", "--stereo", "wall", "a.fou"});
    EXPECT_FALSE(pov.ok);
    EXPECT_EQ(pov.error, "--stereo needs --output");
    EXPECT_EQ(ParseColour("white"), (Triple{1, 1, 1}));
    EXPECT_EQ(ParseColour("black"), (Triple{0, 0, 0}));
    // All six part names together set six bits, 63.
    EXPECT_EQ(ParseHiddenParts("cell,frame,atoms,bonds,2d,contours"), 63u);
}

TEST(PictureOptions, LineScaleAndSphereSlicesFollowTheSize) {
    EXPECT_FLOAT_EQ(LineScaleFor(640, 480, 640, 480), 1.0f);
    // Of 5000 / 640 = 7.8 and 5000 / 480 = 10.4 the larger ratio is expected; 2000 x 1500 gives
    // 3.125 either way.
    EXPECT_FLOAT_EQ(LineScaleFor(5000, 5000, 640, 480), 5000.0f / 480.0f);
    EXPECT_FLOAT_EQ(LineScaleFor(2000, 1500, 640, 480), 3.125f);
    // r (1 - cos(pi / n)) <= 1/4: r = 2 still takes 8; r = 50 needs
    // n >= pi / acos(0.995) = 31.4, so 32; past 128 the most.
    EXPECT_EQ(SphereSlicesFor(2.0f), 8);
    EXPECT_EQ(SphereSlicesFor(50.0f), 32);
    EXPECT_EQ(SphereSlicesFor(1e6f), 128);
    // 480 pixels span 12 units: 40 a unit; the near plane magnifies 22.5 / 7.5.
    EXPECT_FLOAT_EQ(SphereRadiusPixels(0.2f, 640, 480, 1.0f, false), 8.0f);
    EXPECT_FLOAT_EQ(SphereRadiusPixels(0.2f, 640, 480, 2.0f, true), 48.0f);
}

}  // namespace
}  // namespace vyr::cli
