// --output with the picture options, checked on the written pictures.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "bmp_picture.h"
#include "run_program.h"

namespace vyr::test {
namespace {

const std::string kQuartz = Example("quartz_SiO2_rho_48x46x50.fou");
using Pixel = std::array<int, 3>;

int CountNot(const Bmp& bmp, Pixel colour) {
    int n = 0;
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x) n += bmp.At(x, y) != colour;
    return n;
}

TEST(OutputPicture, BackgroundAndHiddenParts) {
    const Bmp plain = Render({"--size", "160x120"}, kQuartz);
    EXPECT_EQ(Render({"--size", "160x120", "--background", "black"}, kQuartz).bytes, plain.bytes);
    const Bmp white = Render({"--size", "160x120", "--background", "255,255,255"}, kQuartz);
    EXPECT_EQ(white.At(0, 0), (Pixel{255, 255, 255}));
    EXPECT_EQ(CountNot(white, {255, 255, 255}), CountNot(plain, {0, 0, 0}));
    // Everything hidden: nothing but the background.
    const Bmp none =
        Render({"--size", "160x120", "--hide", "cell,frame,atoms,bonds,2d,contours"}, kQuartz);
    EXPECT_GT(CountNot(plain, {0, 0, 0}), 500);
    EXPECT_EQ(CountNot(none, {0, 0, 0}), 0);
    // The 3D contours and the 2D map hidden: no green of the first level is left.
    const Bmp noContours = Render({"--size", "160x120", "--hide", "contours,2d"}, kQuartz);
    int green = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) green += noContours.At(x, y) == Pixel{0, 255, 0};
    EXPECT_EQ(green, 0);
}

TEST(OutputPicture, SamplesBlendEdgesAndScaledLinesAreWider) {
    const Bmp plain = Render({"--size", "320x240"}, kQuartz);
    const Bmp smooth = Render({"--size", "320x240", "--samples", "4"}, kQuartz);
    std::set<Pixel> palette;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) palette.insert(plain.At(x, y));
    int blended = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) blended += palette.count(smooth.At(x, y)) == 0;
    EXPECT_GT(blended, 200);  // edge pixels mixed from several samples

    // At twice the reference size every line is twice as wide (lines only here).
    const Bmp thin = Render({"--size", "1280x960", "--hide", "contours,2d,atoms"}, kQuartz);
    const Bmp wide =
        Render({"--size", "1280x960", "--hide", "contours,2d,atoms", "--scale-lines"}, kQuartz);
    const int a = CountNot(thin, {0, 0, 0}), b = CountNot(wide, {0, 0, 0});
    EXPECT_GT(a, 1000);
    EXPECT_GT(b, a * 3 / 2);
}

}  // namespace
}  // namespace vyr::test
