// Atom labels and the legend in `vyr --output` pictures, found by pixels:
// the same picture is drawn with and without them and the differences must
// lie where the text and the swatches belong.
#include <gtest/gtest.h>

#include <cmath>

#include "../view/device_coords.h"
#include "bmp_picture.h"
#include "model/scene.h"

namespace vyr::test {
namespace {

const std::string kTiny = Example("tiny_ijk_3x3x3.fou");

// Window pixel of a Cartesian point in the default perspective view.
std::array<double, 2> Project(const float c[3], int width, int height) {
    ViewState view;
    ComputeAspect(width, height, &view.m_fAspectX, &view.m_fAspectY);
    const std::array<double, 3> d = DeviceCoords(view, 0, c);
    return {(d[0] + 1) / 2 * width, (d[1] + 1) / 2 * height};
}

TEST(Overlay, EachLabelIsDrawnBesideItsAtomAndNowhereElse) {
    // tiny_ijk: C1 at (0.25, 1, 1) and O1 at (1.45, 1, 1), about 50 pixels apart.
    const Bmp plain = Render({}, kTiny);
    const Bmp labelled = Render({"--labels"}, kTiny);
    ASSERT_EQ(plain.bytes.size(), labelled.bytes.size());
    const float atoms[2][3] = {{0.25f, 1, 1}, {1.45f, 1, 1}};
    struct Box {
        int x0, x1, y0, y1, changed = 0;
    };
    std::vector<Box> boxes;
    for (const auto& atom : atoms) {
        const auto [x, y] = Project(atom, 640, 480);
        // Right of the atom's sphere, two characters high and wide.
        boxes.push_back({static_cast<int>(x) + 4, static_cast<int>(x) + 40,
                         static_cast<int>(y) - 12, static_cast<int>(y) + 12});
    }
    int outside = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            if (plain.At(x, y) == labelled.At(x, y)) continue;
            bool inBox = false;
            for (Box& b : boxes)
                if (x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1) ++b.changed, inBox = true;
            if (!inBox) ++outside;
        }
    EXPECT_EQ(outside, 0);
    for (const Box& b : boxes) EXPECT_GE(b.changed, 20) << "label box at x " << b.x0;
}

// Whether a side x side block of one exact colour lies within the top left
// 320 x 240 pixels (where the legend belongs).
bool HasBlockOf(const Bmp& bmp, const std::array<int, 3>& bgr, int side) {
    for (int y = bmp.height - 240; y + side <= bmp.height; ++y)
        for (int x = 0; x + side <= 320; ++x) {
            bool all = true;
            for (int dy = 0; dy < side && all; ++dy)
                for (int dx = 0; dx < side && all; ++dx) all = bmp.At(x + dx, y + dy) == bgr;
            if (all) return true;
        }
    return false;
}

TEST(Overlay, LegendShowsASwatchOfEachLevelsExactColourForBothMaps) {
    const std::string grd = Example("tiny_1to8_2x2x2.grd");
    const Bmp plain = Render({kTiny}, grd);
    const Bmp legend = Render({"--legend", kTiny}, grd);
    CDensityScene scene;  // the level colours as the program has them
    for (int m = 0; m < 2; ++m)
        for (int l = 0; l < 3; ++l) {
            const float* c = scene.m_Contours.m_contours3D[m].m_levelColor[l];
            const std::array<int, 3> bgr = {static_cast<int>(std::lround(c[2] * 255)),
                                            static_cast<int>(std::lround(c[1] * 255)),
                                            static_cast<int>(std::lround(c[0] * 255))};
            EXPECT_TRUE(HasBlockOf(legend, bgr, 10)) << "map " << m << " level " << l;
            EXPECT_FALSE(HasBlockOf(plain, bgr, 10)) << "map " << m << " level " << l;
        }
    // The text beside the swatches: more changed pixels than the six swatches hold.
    int changed = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) changed += plain.At(x, y) != legend.At(x, y);
    EXPECT_GT(changed, 6 * 12 * 12 + 500);
}

TEST(Overlay, LabelsAndLegendBelongToPictures) {
    for (const char* option : {"--labels", "--legend"}) {
        const ProgramRun run = RunVyr({"--info", option, kTiny});
        EXPECT_EQ(run.status, 2) << option;
        EXPECT_NE(run.err.find("needs --output"), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace vyr::test
