/*
 * Tests check picking a scene point from a pointer position. MatricesOf builds the modelview,
 * projection and viewport that a mono repaint of a ViewState would use. Project applies them
 * forward, so each test can aim the pointer at a known scene point. UnProject reverses that
 * mapping, and IntersectPlaneZ meets a segment with a z plane. Pick3D and Pick2D return the point
 * under the pointer, while PickDepth and ChooseMaximum are tested on their own.
 */
#include "view/picking.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "model/scene.h"
#include "reading/map_readers.h"
#include "test_maps.h"
#include "view/camera.h"
#include "view/trackball.h"

namespace vyr {
namespace {

// The matrices a repaint of this view state leaves behind (mono eye).
PickMatrices MatricesOf(const ViewState& v, int projectionMode) {
    PickMatrices m;
    float mv[16], pr[16];
    ModelViewMatrix(v, mv);
    ProjectionMatrix(ProjectionFor(projectionMode, kEyeMono, v.m_fAspectX, v.m_fAspectY), pr);
    for (int i = 0; i < 16; ++i) {
        m.modelview[i] = mv[i];
        m.projection[i] = pr[i];
    }
    // The viewport starts at the window origin and spans the whole view.
    m.viewport[0] = m.viewport[1] = 0;
    m.viewport[2] = v.m_iWidth;
    m.viewport[3] = v.m_iHeight;
    return m;
}

// Window coordinates of a scene point (gluProject).
void Project(const PickMatrices& m, const double p[3], double win[3]) {
    double eye[4], clip[4];
    for (int r = 0; r < 4; ++r)
        eye[r] = m.modelview[r] * p[0] + m.modelview[4 + r] * p[1] + m.modelview[8 + r] * p[2] +
                 m.modelview[12 + r];
    for (int r = 0; r < 4; ++r)
        clip[r] = m.projection[r] * eye[0] + m.projection[4 + r] * eye[1] +
                  m.projection[8 + r] * eye[2] + m.projection[12 + r] * eye[3];
    // Maps each device coordinate from -1 .. 1 to window pixels, and depth to 0 .. 1.
    win[0] = m.viewport[0] + m.viewport[2] * (clip[0] / clip[3] + 1) / 2;
    win[1] = m.viewport[1] + m.viewport[3] * (clip[1] / clip[3] + 1) / 2;
    win[2] = (clip[2] / clip[3] + 1) / 2;
}

TEST(Picking, SamplesOneThousandAndOneDepthsEndingJustBelowOne) {
    // There are 1001 depths from 0 to just below 1. Index 1001 already passes 1, so callers must
    // stop at PickDepthCount.
    EXPECT_EQ(PickDepthCount(), 1001);
    EXPECT_EQ(PickDepth(0), 0.0f);
    EXPECT_LT(PickDepth(1000), 1.0f);
    EXPECT_GT(PickDepth(1000), 0.999f);
    EXPECT_GT(PickDepth(1001), 1.0f);
}

TEST(Picking, ChoosesTheFirstOfEqualMaximaAboveMinusThousand) {
    const float equal[] = {-10000, 3, 7, 7, 2};
    // Two values of 7 tie, and the earlier index, 2, wins.
    EXPECT_EQ(ChooseMaximum(equal, 5), 2);
    const float none[] = {-10000, -1000, -5000};
    EXPECT_EQ(ChooseMaximum(none, 3), -1);  // -1000 itself is not above the start
    const float rising[] = {-999.5f, 0, 1};
    // -999.5 is above -1000, but the later, larger values win.
    EXPECT_EQ(ChooseMaximum(rising, 3), 2);
}

TEST(Picking, UnprojectInvertsTheProjectionInPerspectiveAndOrtho) {
    ViewState v;
    v.m_iWidth = 640;
    v.m_iHeight = 480;
    ComputeAspect(640, 480, &v.m_fAspectX, &v.m_fAspectY);
    float axis[3] = {0.3f, -1.0f, 0.2f};
    v.m_qRotation = RotationFromAxis(axis, 0.7f);
    v.m_fZoom = 1.3f;
    v.m_fTransX = 0.4f;
    for (int mode = 0; mode < 2; ++mode) {
        const PickMatrices m = MatricesOf(v, mode);
        const double p[3] = {1.5, -2.0, 3.25};
        double win[3], back[3];
        Project(m, p, win);
        // Sent back through the same matrices, the point returns within 1e-9 in both modes.
        ASSERT_TRUE(UnProject(win[0], win[1], win[2], m, back));
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], p[i], 1e-9) << mode;
    }
}

TEST(Picking, OrthographicDepthsSpanTheClippingPlanes) {
    ViewState v;  // 300 x 300, identity
    const PickMatrices m = MatricesOf(v, 1);
    double nearPoint[3], farPoint[3];
    // Depths 0 and 1 are the near and far planes: 22.5 - 7.5 = 15 and 22.5 - 37.5 = -15 in model
    // z.
    ASSERT_TRUE(UnProject(150, 150, 0.0, m, nearPoint));
    ASSERT_TRUE(UnProject(150, 150, 1.0, m, farPoint));
    // The matrices hold single-precision numbers.
    EXPECT_NEAR(nearPoint[2], 15.0, 1e-5);
    EXPECT_NEAR(farPoint[2], -15.0, 1e-5);
    EXPECT_NEAR(nearPoint[0], 0.0, 1e-9);
    double edge[3];
    // Window row 0 is the bottom, so pixel (300, 0) is the lower right corner (2, -2).
    ASSERT_TRUE(UnProject(300, 0, 0.5, m, edge));  // the box spans -2 .. 2
    EXPECT_NEAR(edge[0], 2.0, 1e-5);
    EXPECT_NEAR(edge[1], -2.0, 1e-5);
    EXPECT_NEAR(edge[2], 0.0, 1e-5);
}

TEST(Picking, TwoDimensionalFormulaMeetsThePlane) {
    const double a[3] = {1, 2, 15}, b[3] = {3, 4, -15};
    double p[3];
    // z falls from 15 to -15, so z = 0 lies halfway along: (2, 3).
    ASSERT_TRUE(IntersectPlaneZ(a, b, 0.0, p));
    EXPECT_DOUBLE_EQ(p[0], 2.0);
    EXPECT_DOUBLE_EQ(p[1], 3.0);
    EXPECT_DOUBLE_EQ(p[2], 0.0);
    ASSERT_TRUE(IntersectPlaneZ(a, b, 7.5, p));  // a quarter of the way
    EXPECT_DOUBLE_EQ(p[0], 1.5);
    EXPECT_DOUBLE_EQ(p[1], 2.5);
    const double flat[3] = {5, 5, 15};
    EXPECT_FALSE(IntersectPlaneZ(a, flat, 0.0, p));  // parallel
    EXPECT_FALSE(IntersectPlaneZ(a, b, -15.0, p));   // far point on the plane
}

class PickScene : public ::testing::Test {
  protected:
    void Load(const std::string& text) {
        std::istringstream in(text);
        // An ASSERT inside a helper returns only from Load, so a failed read does not stop the
        // calling test by itself.
        ASSERT_TRUE(ReadFouStream(*scene, in, "test.fou", 0).ok);
    }
    std::unique_ptr<CDensityScene> scene = std::make_unique<CDensityScene>();
};

TEST_F(PickScene, ThreeDimensionalPickTakesTheNearerOfEqualMaxima) {
    // Two equal maxima on the line x = 1, y = 1 at z = 0 and z = 2; the
    // viewer looks along -z, so z = 2 is nearer.
    Load(testing::MakeFouText(3, [](int i, int j, int k) {
        return (i == 1 && j == 1 && (k == 0 || k == 2)) ? 50.0f : 1.0f;
    }));
    ViewState v;
    // The orthographic identity view looks down -z, so one pointer position lies over both maxima.
    const PickMatrices m = MatricesOf(v, 1);
    const double target[3] = {1, 1, 1};
    double win[3];
    Project(m, target, win);
    float picked[3] = {-7, -7, -7};
    ASSERT_TRUE(Pick3D(*scene, m, win[0], win[1], picked));
    EXPECT_NEAR(picked[0], 1.0f, 0.01f);
    EXPECT_NEAR(picked[1], 1.0f, 0.01f);
    // Of two equal maxima the nearer one, k = 2, is chosen.
    EXPECT_GE(picked[2], 1.5f);  // the grid point nearest to it is k = 2
    EXPECT_LT(picked[2], 2.5f);
}

TEST_F(PickScene, ThreeDimensionalPickOutsideTheGridLeavesTheCursor) {
    Load(testing::MakeFouText(3, [](int, int, int) { return 1.0f; }));
    ViewState v;
    const PickMatrices m = MatricesOf(v, 1);
    float picked[3] = {-7, -7, -7};
    // A pick that fails must leave the output as it was.
    EXPECT_FALSE(Pick3D(*scene, m, 10, 10, picked));  // far left, below the grid
    EXPECT_EQ(picked[0], -7.0f);
}

TEST_F(PickScene, TwoDimensionalPickLandsOnTheSlicePlaneUnderThePointer) {
    Load(testing::MakeFouText(3, [](int, int, int) { return 1.0f; }));
    // Slice index 2 puts the plane at z = 2, which the pick returns exactly.
    scene->m_Model[0].m_Map.m_i2DMapHeight = 2;
    ViewState v;
    const PickMatrices m = MatricesOf(v, 1);
    const double target[3] = {0.5, 1.25, 2.0};
    double win[3];
    Project(m, target, win);
    float picked[3];
    ASSERT_TRUE(Pick2D(*scene, m, win[0], win[1], picked));
    EXPECT_NEAR(picked[0], 0.5f, 1e-5f);
    EXPECT_NEAR(picked[1], 1.25f, 1e-5f);
    EXPECT_EQ(picked[2], 2.0f);
}

TEST_F(PickScene, NoPickWithoutAPrimaryMap) {
    ViewState v;
    const PickMatrices m = MatricesOf(v, 0);
    float picked[3];
    // No map was read into slot 0, so both kinds of pick fail.
    EXPECT_FALSE(Pick3D(*scene, m, 150, 150, picked));
    EXPECT_FALSE(Pick2D(*scene, m, 150, 150, picked));
}

}  // namespace
}  // namespace vyr
