// Pictures of small hand-made scenes drawn headless, checked pixel by pixel.
#include "render/scene_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "cli/headless_render.h"
#include "contour/tracer.h"
#include "model/scene.h"
#include "render/egl_context.h"
#include "render/gl_api.h"
#include "view/camera.h"
#include "view/motion_settle.h"
#include "view/picture_options.h"
#include "view/stereo_modes.h"

namespace vyr {
namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

Rgb At(const RgbImage& image, int x, int y) {
    const std::uint8_t* p = &image.rgb[(std::size_t(y) * image.width + x) * 3];
    return {p[0], p[1], p[2]};
}

bool IsGrey(Rgb c) {
    return c.r == c.g && c.g == c.b && c.r >= 177 && c.r <= 180;
}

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
    RgbImage image;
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
    RgbImage image;
    ASSERT_EQ(RenderHeadless(*scene, OrthoView(), &image), "");
    // The scene was out of date before: the picture traced the store once (a
    // window holding an older generation uploads this one at its next repaint).
    EXPECT_EQ(scene->m_bContoursDirty, 0);
    EXPECT_EQ(scene->m_Contours.m_generation, 1u);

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
            ASSERT_LT(level, 3) << "unexpected colour " << c.r << "," << c.g << "," << c.b << " at "
                                << x << "," << y;
            ++count[level];
            EXPECT_LE(RadiusFromCentre(x, y), radius[level] + 0.15)
                << level << " at " << x << "," << y;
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
    RgbImage image;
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
    RgbImage image;
    ASSERT_EQ(RenderHeadless(*scene, OrthoView(), &image), "");
    int green = 0, blue = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            green += At(image, x, y) == kGreen;
            blue += At(image, x, y) == kBlue;
        }
    EXPECT_EQ(green, 0);
    EXPECT_GT(blue, 50);

    // A scene that is up to date stays so, and its store is drawn without a new trace.
    scene->m_bContoursDirty = 0;
    const std::uint64_t generation = scene->m_Contours.m_generation;
    RgbImage again;
    ASSERT_EQ(RenderHeadless(*scene, OrthoView(), &again), "");
    EXPECT_EQ(scene->m_bContoursDirty, 0);
    EXPECT_EQ(scene->m_Contours.m_generation, generation);
    EXPECT_EQ(again.rgb, image.rgb);
}

void PutAtom(AtomList& list, int n, const char* symbol, float x, float y) {
    AtomRecord& a = list.m_Atom[n];
    a.szSymbol[0] = symbol[0];
    a.szSymbol[1] = symbol[1];
    a.fCart[0] = x;
    a.fCart[1] = y;
    a.fCart[2] = 0.0f;
}

// Pixels of the 41 x 41 square around (cx, cy) that are not background.
int Covered(const RgbImage& image, int cx, int cy) {
    int n = 0;
    for (int y = cy - 20; y <= cy + 20; ++y)
        for (int x = cx - 20; x <= cx + 20; ++x) n += !(At(image, x, y) == kBackground);
    return n;
}

bool NearColour(const RgbImage& image, int cx, int cy, Rgb c) {
    for (int y = cy - 1; y <= cy + 1; ++y)
        for (int x = cx - 1; x <= cx + 1; ++x)
            if (At(image, x, y) == c) return true;
    return false;
}

TEST(SceneRenderGL, AtomsBondsPeaksAndCursor) {
    auto scene = std::make_unique<CDensityScene>();
    FillBlob(*scene);
    DensityMap& map = scene->m_Model[0].m_Map;
    for (auto& visible : map.m_bLevelVisible) visible = 0;
    scene->m_bUnitCellVisible = 0;
    scene->m_iProjectionMode = 1;
    // Orthographic at zoom 1: scene (X, Y) at pixel (100 + 50 X, 100 + 50 Y).
    AtomList& atoms = scene->m_Model[0].m_Structure;
    PutAtom(atoms, 0, "O ", -1.2f, 0.0f);
    PutAtom(atoms, 1, "H ", 1.2f, 0.0f);
    PutAtom(atoms, 2, "H\0", 0.0f, 1.2f);  // no blank: grey, full radius
    PutAtom(atoms, 3, "Cl", 0.0f, -1.2f);  // not carbon: both characters count
    atoms.m_iNatoms = 4;
    atoms.m_Bond[0] = {0, 3};
    atoms.m_iNbonds = 1;
    scene->m_Peaks.m_Atom[0].fCart[0] = 1.2f;
    scene->m_Peaks.m_Atom[0].fCart[1] = 1.2f;
    scene->m_Peaks.m_iNatoms = 1;
    scene->m_bCursorShown = 1;  // at the origin
    ViewState view;
    view.m_iWidth = view.m_iHeight = 200;
    RgbImage image;
    ASSERT_EQ(RenderHeadless(*scene, view, &image), "");

    const Rgb oxygen = At(image, 40, 100), hydrogen = At(image, 160, 100);
    const Rgb bare = At(image, 100, 160), chlorine = At(image, 100, 40);
    // Lit colours: the white specular highlight adds the same to r, g and b.
    EXPECT_GT(oxygen.r, oxygen.g + 80);
    EXPECT_EQ(oxygen.g, oxygen.b);
    EXPECT_GT(hydrogen.b, hydrogen.r + 20);
    EXPECT_EQ(hydrogen.r, hydrogen.g);
    for (Rgb grey : {bare, chlorine}) {
        EXPECT_EQ(grey.r, grey.g);
        EXPECT_EQ(grey.g, grey.b);
        EXPECT_GT(grey.r, 40);
        EXPECT_LT(grey.r, 140);  // 0.4 grey lit
    }
    // Radius 0.1 for "H ", 0.2 otherwise: 5 and 10 pixels.
    EXPECT_NEAR(Covered(image, 160, 100), M_PI * 25, 25);
    EXPECT_NEAR(Covered(image, 100, 160), M_PI * 100, 40);
    // The bond, 0.8 grey, half-way between O and Cl.
    EXPECT_TRUE(NearColour(image, 70, 70, Rgb{204, 204, 204}));
    // The peak, yellow.
    const Rgb peak = At(image, 160, 160);
    EXPECT_EQ(peak.r, peak.g);
    EXPECT_GT(peak.r, peak.b + 80);
    // The cursor: white lines from -0.6 to 0.6, an orange sphere of 0.22 (11 pixels).
    for (int d : {-28, -15, 15, 28}) {
        EXPECT_TRUE(NearColour(image, 100 + d, 100, Rgb{255, 255, 255})) << d;
        EXPECT_TRUE(NearColour(image, 100, 100 + d, Rgb{255, 255, 255})) << d;
    }
    EXPECT_EQ(At(image, 100 + 33, 100), kBackground);
    const Rgb cursor = At(image, 100, 100);
    EXPECT_GT(cursor.r, cursor.g);
    EXPECT_GT(cursor.g, cursor.b);

    // Without the molecule: no atoms or bonds, the peak and cursor stay.
    scene->m_bMoleculeVisible = 0;
    ASSERT_EQ(RenderHeadless(*scene, view, &image), "");
    EXPECT_EQ(Covered(image, 40, 100), 0);
    EXPECT_FALSE(NearColour(image, 70, 70, Rgb{204, 204, 204}));
    EXPECT_EQ(At(image, 160, 160), peak);
}

TEST(SceneRenderGL, FoundPeaksAsSmallSpheresInTheirOwnColours) {
    auto scene = std::make_unique<CDensityScene>();
    FillBlob(*scene);
    for (auto& visible : scene->m_Model[0].m_Map.m_bLevelVisible) visible = 0;
    scene->m_bUnitCellVisible = 0;
    scene->m_iProjectionMode = 1;
    FoundPeak maximum, minimum;
    maximum.cart[0] = -1.0f;
    minimum.minimum = true;
    minimum.cart[0] = 1.0f;
    minimum.cart[1] = 0.5f;
    scene->m_FoundPeaks = {maximum, minimum};
    // Orthographic at zoom 1: scene (X, Y) at pixel (100 + 50 X, 100 + 50 Y).
    ViewState view;
    view.m_iWidth = view.m_iHeight = 200;
    RgbImage image;
    ASSERT_EQ(RenderHeadless(*scene, view, &image), "");

    // Lit, a sphere's pixel is its colour scaled by the diffuse light plus
    // the same grey in every channel (ambient and highlight): the channel
    // differences keep the colour's proportions.
    struct Case {
        int x, y;
        const float* colour;
    } cases[] = {{50, 100, kFoundMaximumColor}, {150, 125, kFoundMinimumColor}};
    for (const Case& t : cases) {
        const Rgb c = At(image, t.x, t.y);
        const double scale = (c.r - c.g) / double(t.colour[0] - t.colour[1]);
        EXPECT_GT(scale, 100) << t.x;
        EXPECT_NEAR(c.b - c.g, scale * (t.colour[2] - t.colour[1]), 3) << t.x;
        // Radius 0.15: 7.5 pixels.
        EXPECT_NEAR(Covered(image, t.x, t.y), M_PI * 7.5 * 7.5, 30) << t.x;
    }
    // Neither is the picked peaks' yellow nor any level colour.
    for (const float* colour : {kFoundMaximumColor, kFoundMinimumColor}) {
        for (const auto& map : scene->m_Contours.m_contours3D)
            for (const auto& level : map.m_levelColor)
                EXPECT_FALSE(colour[0] == level[0] && colour[1] == level[1] &&
                             colour[2] == level[2]);
    }

    scene->m_FoundPeaks.clear();
    ASSERT_EQ(RenderHeadless(*scene, view, &image), "");
    EXPECT_EQ(Covered(image, 50, 100), 0);
    EXPECT_EQ(Covered(image, 150, 125), 0);
}

TEST(SceneRenderGL, AWidePictureShowsMoreSideways) {
    auto scene = std::make_unique<CDensityScene>();
    FillBlob(*scene);
    for (auto& visible : scene->m_Model[0].m_Map.m_bLevelVisible) visible = 0;
    SetCell(*scene, 1.5f);
    scene->m_iProjectionMode = 1;
    // Extent factor 2 across: the box is x -4 .. 4, y -2 .. 2.
    ViewState view;
    view.m_iWidth = 800;
    view.m_iHeight = 400;
    RgbImage image;
    ASSERT_EQ(RenderHeadless(*scene, view, &image), "");
    ASSERT_EQ(image.width, 800);
    EXPECT_TRUE(IsGrey(At(image, 250, 200)) || IsGrey(At(image, 249, 200)));
    EXPECT_TRUE(IsGrey(At(image, 550, 200)) || IsGrey(At(image, 549, 200)));
    EXPECT_TRUE(IsGrey(At(image, 400, 50)) || IsGrey(At(image, 400, 49)));
    EXPECT_EQ(At(image, 400, 200), kBackground);
    EXPECT_EQ(At(image, 240, 200), kBackground);
}

TEST(SceneRenderGL, AnOverflowIsReportedAndDrawsWhatFitted) {
    auto scene = std::make_unique<CDensityScene>();
    FillBlob(*scene);
    SetCell(*scene, 4.5f);
    scene->m_iProjectionMode = 1;
    scene->m_Contours.m_iCeiling = 100;
    RgbImage image;
    const std::string message = RenderHeadless(*scene, OrthoView(), &image);
    EXPECT_NE(message.find("MAXCONTOURLINES"), std::string::npos) << message;
    ASSERT_EQ(image.width, 200);
    int grey = 0, contour = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const Rgb c = At(image, x, y);
            grey += IsGrey(c);
            contour += !(c == kBackground) && !IsGrey(c);
        }
    EXPECT_GT(grey, 600);   // the cell is still drawn
    EXPECT_GT(contour, 0);  // and the segments that fitted the lists
    for (const ContourSet& set : scene->m_Contours.m_contours3D)
        for (std::uint32_t n : set.m_iNcontourlines) EXPECT_LT(n, 100u);

    // The next picture of the unchanged scene draws the stored lists without
    // tracing again, and still reports their overflow.
    ASSERT_EQ(scene->m_bContoursDirty, 0);
    const std::uint64_t generation = scene->m_Contours.m_generation;
    RgbImage again;
    EXPECT_EQ(RenderHeadless(*scene, OrthoView(), &again), message);
    EXPECT_EQ(scene->m_Contours.m_generation, generation);
    EXPECT_EQ(again.overflow, image.overflow);
    EXPECT_EQ(again.rgb, image.rgb);
}

TEST(SceneRenderGL, ErrorsCarryTheirLocation) {
    auto scene = std::make_unique<CDensityScene>();
    EglContext context;
    ASSERT_EQ(context.Open(32, 32), "");
    {
        SceneRenderer renderer(*scene);
        renderer.SetFramebufferTarget(true);
        ViewState view;
        renderer.InitGLState(view);
        renderer.OnSize(view, 32, 32);
        glEnable(0x7FFF);  // an error left by earlier work
        DrawResult r = renderer.OnDraw(view);
        ASSERT_EQ(r.errors.size(), 1u);
        EXPECT_EQ(r.errors[0],
                  "OpenGl Error: invalid enumerant\n Error location: OnDraw - begining");
        EXPECT_TRUE(r.drawn);
        // An unknown stereo mode draws nothing and checks nothing more.
        view.m_iStereoMode = 7;
        r = renderer.OnDraw(view);
        EXPECT_FALSE(r.drawn);
        EXPECT_TRUE(r.errors.empty());
        renderer.ReleaseGL();
    }
    context.Close();
}

// The interlaced modes through the stencil pattern: compared row by row (or
// column by column) with each eye drawn alone.
class ContextGL : public ::testing::Test {
  protected:
    static constexpr int kW = 641, kH = 480;  // rows 0 .. 478 and columns 0 .. 640 even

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

    RgbImage Read(int width = kW) {
        RgbImage image;
        image.width = width;
        image.height = kH;
        image.rgb.resize(std::size_t(width) * kH * 3);
        context_.ReadPixels(image.rgb.data());
        return image;
    }

    // The contours as drawn before there was a moving picture: every segment
    // of every shown 3D level list as a GL_LINES pair from client memory, in
    // the level's colour, after the rest of the scene (drawn by the renderer
    // with its contours hidden), in the mono eye.
    RgbImage PlainLinesPicture() {
        renderer_->SetHiddenParts(kHideContours);
        renderer_->OnDraw(view_);
        renderer_->SetHiddenParts(0);
        renderer_->SetProjection(view_, kEyeMono);
        renderer_->SetModelView(view_);
        glDisable(GL_LIGHTING);
        glLineWidth(1.0f);
        glEnableClientState(GL_VERTEX_ARRAY);
        for (int m = 0; m < 2; ++m)
            for (int l = 0; l < 3; ++l) {
                const ContourSet& set = scene_->m_Contours.m_contours3D[m];
                if (!scene_->m_Model[m].m_Map.m_bLevelVisible[l] || set.m_iNcontourlines[l] == 0)
                    continue;
                glColor3fv(set.m_levelColor[l]);
                glVertexPointer(3, GL_FLOAT, 0, set.m_segments[l]);
                glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(2 * set.m_iNcontourlines[l]));
            }
        glDisableClientState(GL_VERTEX_ARRAY);
        glFinish();
        return Read();
    }

    RgbImage OneEye(int eye, int width = kW) {
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_DEPTH_TEST);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderer_->SetProjection(view_, eye);
        renderer_->SetModelView(view_);
        renderer_->RenderScene();
        glFinish();
        return Read(width);
    }

    RgbImage Interlaced(int mode) {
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

bool SameRow(const RgbImage& a, const RgbImage& b, int y) {
    for (int x = 0; x < a.width; ++x)
        if (!(At(a, x, y) == At(b, x, y))) return false;
    return true;
}

bool SameColumn(const RgbImage& a, const RgbImage& b, int x) {
    for (int y = 0; y < a.height; ++y)
        if (!(At(a, x, y) == At(b, x, y))) return false;
    return true;
}

TEST_F(ContextGL, RowsZeroTwoFourCarryTheRightEye) {
    const RgbImage both = Interlaced(2);
    const RgbImage left = OneEye(kEyeLeft), right = OneEye(kEyeRight);
    int differing = 0;
    for (int y = 0; y < kH; ++y) {
        differing += !SameRow(left, right, y);
        EXPECT_TRUE(SameRow(both, y % 2 == 0 ? right : left, y)) << "row " << y;
    }
    EXPECT_GT(differing, kH / 3);  // the eyes differ enough for the check to mean something
}

TEST_F(ContextGL, ColumnsZeroTwoFourCarryTheRightEye) {
    const RgbImage both = Interlaced(3);
    const RgbImage left = OneEye(kEyeLeft), right = OneEye(kEyeRight);
    int differing = 0;
    for (int x = 0; x < kW; ++x) {
        differing += !SameColumn(left, right, x);
        EXPECT_TRUE(SameColumn(both, x % 2 == 0 ? right : left, x)) << "column " << x;
    }
    EXPECT_GT(differing, kW / 3);
}

TEST_F(ContextGL, AFreshContextCompilesItsOwnListsFromAnUpToDateStore) {
    EXPECT_TRUE(renderer_->OnSize(view_, kW, kH));
    ASSERT_TRUE(renderer_->OnDraw(view_).errors.empty());
    const RgbImage first = Read();
    ASSERT_EQ(scene_->m_bContoursDirty, 0);
    // A second renderer, as for a new window context, with the scene clean.
    renderer_->ReleaseGL();
    renderer_ = std::make_unique<SceneRenderer>(*scene_);
    renderer_->SetFramebufferTarget(true);
    renderer_->InitGLStateKeepRotation();
    EXPECT_TRUE(renderer_->OnSize(view_, kW, kH));
    ASSERT_TRUE(renderer_->OnDraw(view_).errors.empty());
    const RgbImage second = Read();
    EXPECT_EQ(second.rgb, first.rgb);
    int green = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) green += At(second, x, y) == kGreen;
    EXPECT_GT(green, 50);
}

TEST_F(ContextGL, ARendererUploadsAStoreRebuiltElsewhere) {
    auto greenPixels = [&] {
        const RgbImage image = Read();
        int green = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) green += At(image, x, y) == kGreen;
        return green;
    };
    EXPECT_TRUE(renderer_->OnSize(view_, kW, kH));
    ASSERT_TRUE(renderer_->OnDraw(view_).errors.empty());
    EXPECT_GT(greenPixels(), 50);
    // A level change rebuilt by someone else (a picture export): the scene
    // is up to date again, but this renderer holds the older generation.
    scene_->m_Model[0].m_Map.m_fLevel[0] = 1000.0f;  // above the map: no green line
    scene_->m_bContoursDirty = 1;
    ASSERT_TRUE(UpdateContours(*scene_));
    ASSERT_TRUE(renderer_->OnDraw(view_).errors.empty());
    EXPECT_EQ(greenPixels(), 0);
}

TEST_F(ContextGL, MovingDrawsFewerLinesAndTheRestPictureReturnsOnceTheMotionSettlesOrEnds) {
    EXPECT_TRUE(renderer_->OnSize(view_, kW, kH));
    // The primitives of one frame, and its picture.
    auto frame = [&](GLuint* primitives) {
        GLuint query = 0;
        glGenQueries(1, &query);
        glBeginQuery(GL_PRIMITIVES_GENERATED, query);
        const DrawResult r = renderer_->OnDraw(view_);
        glEndQuery(GL_PRIMITIVES_GENERATED);
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, primitives);
        glDeleteQueries(1, &query);
        EXPECT_TRUE(r.errors.empty()) << r.errors[0];
        return Read();
    };
    GLuint restCount = 0, movingCount = 0, settledCount = 0;
    const RgbImage rest = frame(&restCount);
    const RgbImage plain = PlainLinesPicture();
    EXPECT_EQ(rest.rgb, plain.rgb);  // the rest picture is the plain segments' picture

    // A drag at 1000 ms on a fake clock: the next frame is a moving one.
    MotionSettle motion;
    motion.Moved(1000);
    EXPECT_TRUE(renderer_->FollowMotion(motion, 1000));
    const RgbImage moving = frame(&movingCount);
    EXPECT_LT(movingCount, restCount * 3 / 4);
    EXPECT_GT(movingCount, 0u);
    int green = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) green += At(moving, x, y) == kGreen;
    EXPECT_GT(green, 50);  // still the contours, in fewer lines
    // A coarser stride (set after a slow moving frame) draws fewer still.
    GLuint coarseCount = 0;
    renderer_->SetMovingStride(4);
    frame(&coarseCount);
    EXPECT_LT(coarseCount, movingCount);
    EXPECT_GT(coarseCount, 0u);

    // Just before the motion settles nothing changes; then the rest picture.
    EXPECT_FALSE(renderer_->FollowMotion(motion, 1000 + kMotionSettleMs - 1));
    EXPECT_TRUE(renderer_->Moving());
    EXPECT_TRUE(renderer_->FollowMotion(motion, 1000 + kMotionSettleMs));
    EXPECT_FALSE(renderer_->Moving());
    const RgbImage settled = frame(&settledCount);
    EXPECT_EQ(settledCount, restCount);
    EXPECT_EQ(settled.rgb, plain.rgb);

    // A drag whose button is released: the rest picture at once, well
    // before the settle time.
    motion.Moved(2000, kMotionDrag);
    EXPECT_TRUE(renderer_->FollowMotion(motion, 2000));
    frame(&movingCount);
    EXPECT_LT(movingCount, restCount);
    motion.Ended(kMotionDrag);
    EXPECT_TRUE(renderer_->FollowMotion(motion, 2001));
    EXPECT_EQ(frame(&settledCount).rgb, plain.rgb);
    EXPECT_EQ(settledCount, restCount);
}

// After each kind of level change the renderer that drew the scene before
// draws what a fresh renderer draws from a store built anew, uploading only
// the lists that changed and drawing exactly the shown lists' segments.
TEST_F(ContextGL, ALevelChangeDrawsAsAFreshRendererAndUploadsOnlyChangedLists) {
    auto reference = std::make_unique<CDensityScene>();
    FillBlob(*reference);
    SetCell(*reference, 3.0f, 9.0f, -12.0f);
    auto picture = [&](SceneRenderer& renderer) {
        EXPECT_TRUE(renderer.OnSize(view_, kW, kH));
        const DrawResult r = renderer.OnDraw(view_);
        EXPECT_TRUE(r.errors.empty()) << r.errors[0];
        return Read();
    };
    auto fresh = [&] {
        for (int m = 0; m < 2; ++m) {
            const DensityMap& a = scene_->m_Model[m].m_Map;
            DensityMap& b = reference->m_Model[m].m_Map;
            std::copy_n(a.m_fLevel, 3, b.m_fLevel);
            std::copy_n(a.m_bLevelVisible, 3, b.m_bLevelVisible);
            b.m_b2DMapShown = a.m_b2DMapShown;
            b.m_i2DMapHeight = a.m_i2DMapHeight;
        }
        reference->m_bContoursDirty = 1;
        SceneRenderer renderer(*reference);
        renderer.SetFramebufferTarget(true);
        renderer.InitGLStateKeepRotation();
        const RgbImage image = picture(renderer);
        renderer.ReleaseGL();
        return image;
    };
    auto shownSegments = [&] {
        unsigned long long total = 0;
        const DensityMap& map = scene_->m_Model[0].m_Map;
        const ContourStore& store = scene_->m_Contours;
        for (int l = 0; l < 3; ++l) {
            if (map.m_bLevelVisible[l]) total += store.m_contours3D[0].m_iNcontourlines[l];
            if (map.m_b2DMapShown) total += store.m_contours2D[0].m_iNcontourlines[l];
        }
        return total;
    };
    DensityMap& map = scene_->m_Model[0].m_Map;
    struct Change {
        const char* what;
        std::function<void()> apply;
        unsigned long long uploads;  // level lists copied into buffers
    };
    const std::vector<Change> changes = {
        {"level 0 moved", [&] { map.m_fLevel[0] = 30.0f; }, 1},
        {"level 2 hidden", [&] { map.m_bLevelVisible[2] = 0; }, 0},
        {"level 2 shown again", [&] { map.m_bLevelVisible[2] = 1; }, 0},
        {"2D map shown at height 8",
         [&] {
             map.m_b2DMapShown = 1;
             map.m_i2DMapHeight = 8;
         },
         3},
        {"level 1 moved, 2D map shown", [&] { map.m_fLevel[1] = 60.0f; }, 2},
        {"every level hidden",
         [&] { map.m_bLevelVisible[0] = map.m_bLevelVisible[1] = map.m_bLevelVisible[2] = 0; }, 0},
        {"level 0 shown alone", [&] { map.m_bLevelVisible[0] = 1; }, 1},
        {"level 0 above the map", [&] { map.m_fLevel[0] = 1000.0f; }, 2},
    };
    RgbImage previous = picture(*renderer_);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const unsigned long long uploads = renderer_->ListUploads();
        change.apply();
        MarkLevelsChanged(*scene_);
        const RgbImage image = picture(*renderer_);
        EXPECT_EQ(renderer_->ListUploads() - uploads, change.uploads);
        EXPECT_EQ(renderer_->UploadedSegments(), shownSegments());
        EXPECT_NE(image.rgb, previous.rgb);
        EXPECT_EQ(image.rgb, fresh().rgb);
        previous = image;
    }
}

}  // namespace
}  // namespace vyr

namespace vyr {
namespace {

// The stereo modes for plain screens, compared with each eye drawn alone.
class FreeStereoGL : public ContextGL {
  protected:
    RgbImage Drawn(int mode, int width) {
        if (context_.Width() != width) {
            EXPECT_EQ(context_.ResizeFramebuffer(width, kH), "");
        }
        view_.m_iStereoMode = mode;
        EXPECT_TRUE(renderer_->OnSize(view_, width, kH));
        const DrawResult result = renderer_->OnDraw(view_);
        EXPECT_TRUE(result.drawn);
        EXPECT_TRUE(result.errors.empty()) << result.errors[0];
        return Read(width);
    }
    // One eye as a mono window of `width` would draw it.
    RgbImage Alone(int eye, int width) {
        if (context_.Width() != width) {
            EXPECT_EQ(context_.ResizeFramebuffer(width, kH), "");
        }
        view_.m_iStereoMode = 0;
        EXPECT_TRUE(renderer_->OnSize(view_, width, kH));
        return OneEye(eye, width);
    }
};

TEST_F(FreeStereoGL, AnaglyphRedIsTheLeftEyeGreenAndBlueTheRight) {
    const RgbImage both = Drawn(kStereoAnaglyph, kW);
    const RgbImage left = Alone(kEyeLeft, kW), right = Alone(kEyeRight, kW);
    int wrong = 0, differing = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Rgb a = At(both, x, y), l = At(left, x, y), r = At(right, x, y);
            wrong += a.r != l.r || a.g != r.g || a.b != r.b;
            differing += !(l == r);
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(differing, 1000);  // the eyes differ enough for the check to mean something
}

TEST_F(FreeStereoGL, EachHalfOfSideBySideIsThatEyeAtHalfWidth) {
    struct Case {
        int mode, eyeOnLeft;
    };
    for (const Case c : {Case{kStereoCrossEyed, kEyeRight}, Case{kStereoWallEyed, kEyeLeft}}) {
        const RgbImage both = Drawn(c.mode, kW);
        const int leftWidth = kW / 2, rightWidth = kW - leftWidth;
        const int eyeOnRight = c.eyeOnLeft == kEyeLeft ? kEyeRight : kEyeLeft;
        const RgbImage onLeft = Alone(c.eyeOnLeft, leftWidth);
        const RgbImage onRight = Alone(eyeOnRight, rightWidth);
        int wrong = 0, drawn = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < leftWidth; ++x) wrong += !(At(both, x, y) == At(onLeft, x, y));
            for (int x = 0; x < rightWidth; ++x) {
                wrong += !(At(both, leftWidth + x, y) == At(onRight, x, y));
                drawn += !(At(onRight, x, y) == kBackground);
            }
        }
        EXPECT_EQ(wrong, 0) << "mode " << c.mode;
        EXPECT_GT(drawn, 1000) << "mode " << c.mode;
    }
}

}  // namespace
}  // namespace vyr
