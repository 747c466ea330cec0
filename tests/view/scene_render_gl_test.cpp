// Pictures of small hand-made scenes drawn headless, checked pixel by pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "cli/egl_context.h"
#include "cli/headless_render.h"
#include "model/scene.h"
#include "view/camera.h"
#include "view/gl_api.h"
#include "view/scene_renderer.h"

namespace vyr {
namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

Rgb At(const HeadlessImage& image, int x, int y) {
    const std::uint8_t* p = &image.rgb[(std::size_t(y) * image.width + x) * 3];
    return {p[0], p[1], p[2]};
}

bool IsGrey(Rgb c) { return c.r == c.g && c.g == c.b && c.r >= 177 && c.r <= 180; }

constexpr Rgb kBackground{51, 102, 153};  // (0.2, 0.4, 0.6)
constexpr Rgb kGreen{0, 255, 0}, kBlue{0, 0, 255}, kRed{255, 0, 0};

// A 16^3 FOU-type map on a 0.5 grid from -3.75 to 3.75 holding a Gaussian
// blob 100 exp(-r^2 / 4.5) at the origin; levels 20, 50, 80 cut spheres of
// radius 3 sqrt(ln(100 / L) / 2): 2.691, 1.766, 1.002.
void FillBlob(CDensityScene& scene) {
    MapModel& model = scene.m_Model[0];
    DensityMap& map = model.m_Map;
    map.m_iMapType = 0;
    map.m_iNx = map.m_iNy = map.m_iNz = 16;
    for (auto& axis : map.m_fAxis) {
        axis[0] = -3.75f;
        axis[1] = 0.5f;
    }
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j)
            for (int k = 0; k < 16; ++k) {
                const float x = -3.75f + 0.5f * i, y = -3.75f + 0.5f * j, z = -3.75f + 0.5f * k;
                map.m_fGrid[i][j][k] = 100.0f * std::exp(-(x * x + y * y + z * z) / 4.5f);
            }
    map.m_fMin = 0.0f;
    map.m_fMax = 100.0f;
    map.m_fLevel[0] = 20.0f;
    map.m_fLevel[1] = 50.0f;
    map.m_fLevel[2] = 80.0f;
    for (auto& visible : map.m_bLevelVisible) visible = 1;
    map.m_b2DMapShown = 0;
    model.m_bLoaded = 1;
    scene.m_bMapLoaded = 1;
    scene.m_bContoursDirty = 1;
    scene.m_fBackground[0] = 0.2f;
    scene.m_fBackground[1] = 0.4f;
    scene.m_fBackground[2] = 0.6f;
}

// A cubic cell with corners at +-h in the order of the cell-corner table.
void SetCell(CDensityScene& scene, float h, float zFront = 0, float zBack = 0) {
    const float zf = zFront != 0 ? zFront : h, zb = zBack != 0 ? zBack : -h;
    const float corners[8][3] = {{-h, -h, zb}, {h, -h, zb}, {h, h, zb}, {-h, h, zb},
                                 {-h, -h, zf}, {h, -h, zf}, {h, h, zf}, {-h, h, zf}};
    for (int c = 0; c < 8; ++c)
        for (int a = 0; a < 3; ++a) scene.m_fCellCorner[c][a] = corners[c][a];
}

// Orthographic, zoom 0.4 on a 200 x 200 picture: scene (X, Y) lies at pixel
// (100 + 20 X, 100 + 20 Y), rows counted from the bottom.
ViewState OrthoView() {
    ViewState view;
    view.m_iWidth = view.m_iHeight = 200;
    view.m_fZoom = 0.4f;
    return view;
}

double RadiusFromCentre(int x, int y) {
    return std::hypot(x + 0.5 - 100.0, y + 0.5 - 100.0) / 20.0;
}

TEST(SceneRenderGL, NothingButBackgroundBeforeAMapIsRead) {
    auto scene = std::make_unique<CDensityScene>();
    FillBlob(*scene);
    scene->m_bMapLoaded = 0;  // everything else would draw: map, cell, cursor, peaks
    SetCell(*scene, 4.5f);
    scene->m_bCursorShown = 1;
    scene->m_Peaks.m_iNatoms = 1;
    scene->m_iProjectionMode = 1;
    HeadlessImage image;
    ASSERT_EQ(RenderHeadless(*scene, OrthoView(), &image), "");
    ASSERT_EQ(image.width, 200);
    ASSERT_EQ(image.rgb.size(), 200u * 200 * 3);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_EQ(At(image, x, y), kBackground) << x << "," << y;
    EXPECT_EQ(scene->m_bContoursDirty, 1);  // nothing was traced
}

TEST(SceneRenderGL, CellEdgesAndLevelColoursWhereTheyBelong) {
    auto scene = std::make_unique<CDensityScene>();
    FillBlob(*scene);
    SetCell(*scene, 4.5f);  // seen end-on: a square from pixel 10 to 190
    scene->m_iProjectionMode = 1;
    HeadlessImage image;
    ASSERT_EQ(RenderHeadless(*scene, OrthoView(), &image), "");
    // The scene was out of date before: the window's own lists still are.
    EXPECT_EQ(scene->m_bContoursDirty, 1);

    // The cell's edges, two pixels wide, on both sides of every edge line.
    for (int t = 20; t <= 180; t += 5) {
        EXPECT_TRUE(IsGrey(At(image, 10, t)) || IsGrey(At(image, 9, t))) << "left " << t;
        EXPECT_TRUE(IsGrey(At(image, 190, t)) || IsGrey(At(image, 189, t))) << "right " << t;
        EXPECT_TRUE(IsGrey(At(image, t, 10)) || IsGrey(At(image, t, 9))) << "bottom " << t;
        EXPECT_TRUE(IsGrey(At(image, t, 190)) || IsGrey(At(image, t, 189))) << "top " << t;
    }
    // Every pixel is background, cell grey or a level colour within its
    // sphere's outline (plus a pixel and the grid's interpolation error).
    int count[3] = {0, 0, 0};
    const double radius[3] = {2.691, 1.766, 1.002};
    const Rgb colour[3] = {kGreen, kBlue, kRed};
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const Rgb c = At(image, x, y);
            if (c == kBackground || IsGrey(c)) continue;
            int level = 0;
            while (level < 3 && !(c == colour[level])) ++level;
            ASSERT_LT(level, 3) << "unexpected colour " << c.r << "," << c.g << "," << c.b
                                << " at " << x << "," << y;
            ++count[level];
            EXPECT_LE(RadiusFromCentre(x, y), radius[level] + 0.15) << level << " at " << x << "," << y;
        }
    for (int level = 0; level < 3; ++level) EXPECT_GT(count[level], 50) << level;
    // The outermost level reaches out to its sphere's outline in all four directions.
    auto found = [&](Rgb c, int x0, int y0, int dx, int dy) {
        for (int s = 0; s < 8; ++s)
            if (At(image, x0 + s * dx, y0 + s * dy) == c) return true;
        return false;
    };
    EXPECT_TRUE(found(kGreen, 100 + 50, 100, 1, 0));
    EXPECT_TRUE(found(kGreen, 100 - 51, 100, -1, 0));
    EXPECT_TRUE(found(kGreen, 100, 100 + 50, 0, 1));
    EXPECT_TRUE(found(kGreen, 100, 100 - 51, 0, -1));
}

TEST(SceneRenderGL, TwoDMapCirclesAndFrameInTheSlicePlane) {
    auto scene = std::make_unique<CDensityScene>();
    FillBlob(*scene);
    DensityMap& map = scene->m_Model[0].m_Map;
    for (auto& visible : map.m_bLevelVisible) visible = 0;  // 3D contours off
    map.m_b2DMapShown = 1;
    map.m_i2DMapHeight = 7;  // z = -0.25
    scene->m_bUnitCellVisible = 0;
    scene->m_iProjectionMode = 1;
    HeadlessImage image;
    ASSERT_EQ(RenderHeadless(*scene, OrthoView(), &image), "");
    // The frame spans the grid, -3.75 .. 3.75: pixels 25 .. 175.
    for (int t = 30; t <= 170; t += 10) {
        EXPECT_TRUE(IsGrey(At(image, 25, t)) || IsGrey(At(image, 24, t))) << t;
        EXPECT_TRUE(IsGrey(At(image, 175, t)) || IsGrey(At(image, 174, t))) << t;
        EXPECT_TRUE(IsGrey(At(image, t, 25)) || IsGrey(At(image, t, 24))) << t;
        EXPECT_TRUE(IsGrey(At(image, t, 175)) || IsGrey(At(image, t, 174))) << t;
    }
    // All three levels are circles of the slice: r^2 = R^2 - 0.25^2.
    const double radius[3] = {2.691, 1.766, 1.002};
    const Rgb colour[3] = {kGreen, kBlue, kRed};
    for (int level = 0; level < 3; ++level) {
        const double r = std::sqrt(radius[level] * radius[level] - 0.0625);
        int on = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                if (!(At(image, x, y) == colour[level])) continue;
                ++on;
                EXPECT_NEAR(RadiusFromCentre(x, y), r, 0.12) << level << " at " << x << "," << y;
            }
        // About the circumference in pixels.
        EXPECT_GT(on, 2 * M_PI * r * 20 * 0.8) << level;
    }
}

TEST(SceneRenderGL, AnInvisibleLevelLeavesOnlyItsThreeDContours) {
    auto scene = std::make_unique<CDensityScene>();
    FillBlob(*scene);
    scene->m_Model[0].m_Map.m_bLevelVisible[0] = 0;  // green off
    scene->m_bUnitCellVisible = 0;
    scene->m_iProjectionMode = 1;
    HeadlessImage image;
    ASSERT_EQ(RenderHeadless(*scene, OrthoView(), &image), "");
    int green = 0, blue = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            green += At(image, x, y) == kGreen;
            blue += At(image, x, y) == kBlue;
        }
    EXPECT_EQ(green, 0);
    EXPECT_GT(blue, 50);

    // A scene that was up to date stays so: the picture's own rebuild clears the flag again.
    scene->m_bContoursDirty = 0;
    HeadlessImage again;
    ASSERT_EQ(RenderHeadless(*scene, OrthoView(), &again), "");
    EXPECT_EQ(scene->m_bContoursDirty, 0);
    EXPECT_EQ(again.rgb, image.rgb);
}

// The interlaced modes through the stencil pattern: compared row by row (or
// column by column) with each eye drawn alone.
class InterlaceGL : public ::testing::Test {
protected:
    static constexpr int kW = 161, kH = 120;

    void SetUp() override {
        scene_ = std::make_unique<CDensityScene>();
        FillBlob(*scene_);
        // A deep cell far in front of and behind the focal plane: large parallax.
        SetCell(*scene_, 3.0f, 9.0f, -12.0f);
        ASSERT_EQ(context_.Open(kW, kH), "");
        renderer_ = std::make_unique<SceneRenderer>(*scene_);
        renderer_->SetFramebufferTarget(true);
        renderer_->InitGLStateKeepRotation();
        // A turned view, so that no edge is seen end-on.
        const float degrees[3] = {20, 30, 0};
        ApplyScreenRotation(view_, degrees);
    }
    void TearDown() override {
        if (renderer_) renderer_->ReleaseGL();
        renderer_.reset();
        context_.Close();
    }

    HeadlessImage Read() {
        HeadlessImage image;
        image.width = kW;
        image.height = kH;
        image.rgb.resize(std::size_t(kW) * kH * 3);
        context_.ReadPixels(image.rgb.data());
        return image;
    }

    HeadlessImage OneEye(int eye) {
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_DEPTH_TEST);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderer_->SetProjection(view_, eye);
        renderer_->SetModelView(view_);
        renderer_->RenderScene();
        glFinish();
        return Read();
    }

    HeadlessImage Interlaced(int mode) {
        view_.m_iStereoMode = mode;
        EXPECT_TRUE(renderer_->OnSize(view_, kW, kH));
        const DrawResult result = renderer_->OnDraw(view_);
        EXPECT_TRUE(result.drawn);
        EXPECT_TRUE(result.errors.empty()) << result.errors[0];
        return Read();
    }

    std::unique_ptr<CDensityScene> scene_;
    EglContext context_;
    std::unique_ptr<SceneRenderer> renderer_;
    ViewState view_;
};

bool SameRow(const HeadlessImage& a, const HeadlessImage& b, int y) {
    for (int x = 0; x < a.width; ++x)
        if (!(At(a, x, y) == At(b, x, y))) return false;
    return true;
}

bool SameColumn(const HeadlessImage& a, const HeadlessImage& b, int x) {
    for (int y = 0; y < a.height; ++y)
        if (!(At(a, x, y) == At(b, x, y))) return false;
    return true;
}

TEST_F(InterlaceGL, RowsZeroTwoFourCarryTheRightEye) {
    const HeadlessImage both = Interlaced(2);
    const HeadlessImage left = OneEye(kEyeLeft), right = OneEye(kEyeRight);
    int differing = 0;
    for (int y = 0; y < kH; ++y) {
        differing += !SameRow(left, right, y);
        EXPECT_TRUE(SameRow(both, y % 2 == 0 ? right : left, y)) << "row " << y;
    }
    EXPECT_GT(differing, kH / 3);  // the eyes differ enough for the check to mean something
}

TEST_F(InterlaceGL, ColumnsZeroTwoFourCarryTheRightEye) {
    const HeadlessImage both = Interlaced(3);
    const HeadlessImage left = OneEye(kEyeLeft), right = OneEye(kEyeRight);
    int differing = 0;
    for (int x = 0; x < kW; ++x) {
        differing += !SameColumn(left, right, x);
        EXPECT_TRUE(SameColumn(both, x % 2 == 0 ? right : left, x)) << "column " << x;
    }
    EXPECT_GT(differing, kW / 3);
}

}  // namespace
}  // namespace vyr
