/*
 * Tests check the camera's projection and model-view arithmetic against numbers worked out by
 * hand. ProjectionFor turns a mode, an eye and two aspect factors into frustum bounds plus an eye
 * translation. ProjectionMatrix turns those into a column-major 4x4, which is checked by
 * multiplying points through it. ComputeAspect supplies the aspect factors, ModelViewMatrix
 * combines zoom, translation and rotation from a ViewState, and ApplyScreenRotation feeds that
 * rotation in degrees. All expected values share one geometry: near 7.5, far 37.5 and the model
 * origin pushed 22.5 away, so the focal plane lies three times farther off than the near plane.
 */
#include "view/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "view/trackball.h"

namespace vyr {
namespace {

// Near, far and the z push are the same for every mode and eye, so only the window and the x shift
// vary from case to case.
void ExpectBounds(const ProjectionBounds& b, float l, float r, float bo, float t, float tx) {
    EXPECT_NEAR(b.left, l, 1e-5);
    EXPECT_NEAR(b.right, r, 1e-5);
    EXPECT_NEAR(b.bottom, bo, 1e-5);
    EXPECT_NEAR(b.top, t, 1e-5);
    EXPECT_NEAR(b.nearDist, 7.5f, 1e-5);
    EXPECT_NEAR(b.farDist, 37.5f, 1e-5);
    EXPECT_NEAR(b.translate[0], tx, 1e-6);
    EXPECT_EQ(b.translate[1], 0.0f);
    EXPECT_EQ(b.translate[2], -22.5f);
}

TEST(ProjectionFor, PerspectivePerEyeAndAspect) {
    // Each case holds an eye, the aspect factors, and the expected left, right, bottom and top at
    // the near plane plus the x translation.
    struct Case {
        int eye;
        float ax, ay;
        float l, r, b, t, tx;
    } cases[] = {
        {kEyeMono, 1, 1, -2, 2, -2, 2, 0},
        {kEyeLeft, 1, 1, -5.69f / 3, 6.31f / 3, -2, 2, 0.31f},
        {kEyeRight, 1, 1, -6.31f / 3, 5.69f / 3, -2, 2, -0.31f},
        {kEyeMono, 2, 1, -4, 4, -2, 2, 0},
        {kEyeLeft, 1, 2, -5.69f / 3, 6.31f / 3, -4, 4, 0.31f},
    };
    for (const Case& c : cases) {
        // Folds the eye and the aspect into one number so that a failure names its case.
        SCOPED_TRACE(c.eye * 100 + c.ax * 10 + c.ay);
        const Projection p = ProjectionFor(0, c.eye, c.ax, c.ay);
        ASSERT_TRUE(p.valid);
        EXPECT_TRUE(p.perspective);
        ExpectBounds(p.bounds, c.l, c.r, c.b, c.t, c.tx);
    }
    // The left eye's window shifts by 0.31 / 3. That is 0.31 at the focal plane scaled by 7.5 /
    // 22.5, giving -1.897 .. 2.103, still 4 wide.
    EXPECT_NEAR(ProjectionFor(0, kEyeLeft, 1, 1).bounds.left, -1.897f, 1e-3);
    EXPECT_NEAR(ProjectionFor(0, kEyeLeft, 1, 1).bounds.right, 2.103f, 1e-3);
}

TEST(ProjectionFor, OrthographicIgnoresTheEye) {
    float ax = 0, ay = 0;
    // 800 x 400 gives factors 2 and 1, so every eye gets a box of -4 .. 4 by -2 .. 2 with no x
    // shift.
    ASSERT_TRUE(ComputeAspect(800, 400, &ax, &ay));
    for (int eye : {kEyeMono, kEyeLeft, kEyeRight}) {
        const Projection p = ProjectionFor(1, eye, ax, ay);
        ASSERT_TRUE(p.valid);
        EXPECT_FALSE(p.perspective);
        ExpectBounds(p.bounds, -4, 4, -2, 2, 0);
    }
}

TEST(ProjectionFor, UnknownModeLeavesTheMatrix) {
    // Modes 0 and 1 are the only ones accepted here; anything else yields an invalid projection.
    EXPECT_FALSE(ProjectionFor(2, kEyeMono, 1, 1).valid);
    EXPECT_FALSE(ProjectionFor(-1, kEyeMono, 1, 1).valid);
}

TEST(ProjectionMatrix, MapsTheFocalPlaneWindowToTheViewport) {
    // Mono perspective, square: the focal-plane corner (6, 6, 0) lands on the
    // viewport corner; the near and far planes on depth -1 and 1.
    const Projection p = ProjectionFor(0, kEyeMono, 1, 1);
    float m[16];
    ProjectionMatrix(p, m);
    // Multiplies (x, y, z, 1) by the column-major matrix and divides by w, giving normalised
    // device coordinates.
    auto project = [&](float x, float y, float z, float out[3]) {
        const float cw = m[3] * x + m[7] * y + m[11] * z + m[15];
        for (int i = 0; i < 3; ++i)
            out[i] = (m[i] * x + m[4 + i] * y + m[8 + i] * z + m[12 + i]) / cw;
    };
    float ndc[3];
    // z = 0 lies 22.5 from the eye, where the near half-width 2 grows to 2 * 22.5 / 7.5 = 6.
    project(6, 6, 0, ndc);
    EXPECT_NEAR(ndc[0], 1.0f, 1e-5);
    EXPECT_NEAR(ndc[1], 1.0f, 1e-5);
    // z = 15 is 7.5 from the eye (the near plane); z = -15 is 37.5 (the far plane).
    project(0, 0, 15, ndc);
    EXPECT_NEAR(ndc[2], -1.0f, 1e-5);
    project(0, 0, -15, ndc);
    EXPECT_NEAR(ndc[2], 1.0f, 1e-5);
    // Left eye: a focal-plane point has no parallax.
    ProjectionMatrix(ProjectionFor(0, kEyeLeft, 1, 1), m);
    // The eye moves by 0.31 and its window moves by the same amount at this depth, so x = 6 still
    // meets the right edge.
    project(6, 0, 0, ndc);
    EXPECT_NEAR(ndc[0], 1.0f, 1e-5);
    // Orthographic 800 x 400: x = 4 at the right edge at any depth.
    ProjectionMatrix(ProjectionFor(1, kEyeMono, 2, 1), m);
    project(4, 2, 10, ndc);
    EXPECT_NEAR(ndc[0], 1.0f, 1e-5);
    EXPECT_NEAR(ndc[1], 1.0f, 1e-5);
}

TEST(ComputeAspect, LongerSideOverShorter) {
    struct Case {
        int cx, cy;
        float ax, ay;
    } cases[] = {{800, 400, 2, 1}, {400, 800, 1, 2}, {300, 300, 1, 1}, {641, 480, 641.0f / 480, 1}};
    for (const Case& c : cases) {
        float ax = 7, ay = 7;
        ASSERT_TRUE(ComputeAspect(c.cx, c.cy, &ax, &ay));
        EXPECT_FLOAT_EQ(ax, c.ax);
        EXPECT_FLOAT_EQ(ay, c.ay);
    }
    // A zero or negative size fails and must leave both outputs as they were.
    float ax = 3, ay = 5;
    EXPECT_FALSE(ComputeAspect(0, 480, &ax, &ay));
    EXPECT_FALSE(ComputeAspect(640, -1, &ax, &ay));
    EXPECT_EQ(ax, 3);
    EXPECT_EQ(ay, 5);
}

TEST(ModelViewMatrix, RotatesTheZoomedAndTranslatedPoint) {
    ViewState view;
    view.m_fZoom = 2.0f;
    view.m_fTransX = 1.0f;
    view.m_fTransY = -3.0f;
    view.m_fTransZ = 0.5f;
    float axis[3] = {0, 0, 1};
    view.m_qRotation = RotationFromAxis(axis, static_cast<float>(M_PI / 2));
    float m[16];
    ModelViewMatrix(view, m);
    // p = (1, 0, 0): zoom and translate to (3, -3, 0.5); the matrix turns by
    // the inverse of q, -90 degrees about z: (x, y) -> (y, -x).
    const float p[3] = {1, 0, 0};
    float e[3];
    // Applies the column-major matrix to (1, 0, 0, 1). Zoom and translation act in model space
    // before the rotation.
    for (int i = 0; i < 3; ++i) e[i] = m[i] * p[0] + m[4 + i] * p[1] + m[8 + i] * p[2] + m[12 + i];
    EXPECT_NEAR(e[0], -3.0f, 1e-5);
    EXPECT_NEAR(e[1], -3.0f, 1e-5);
    EXPECT_NEAR(e[2], 0.5f, 1e-5);
    // In these checks the flag is true for zoom 2 and 0.9, and false only at exactly 1.
    EXPECT_TRUE(ZoomNeedsNormalize(view));
    view.m_fZoom = 1.0f;
    EXPECT_FALSE(ZoomNeedsNormalize(view));
    view.m_fZoom = 0.9f;
    EXPECT_TRUE(ZoomNeedsNormalize(view));
}

TEST(ApplyScreenRotation, TurnsAboutTheScreenAxesInOrder) {
    auto image = [](const ViewState& v, float x, float y, float z, float out[3]) {
        float m[16];
        ModelViewMatrix(v, m);
        for (int i = 0; i < 3; ++i) out[i] = m[i] * x + m[4 + i] * y + m[8 + i] * z + m[12 + i];
    };
    float e[3];
    ViewState v;
    const float aboutY[3] = {0, 90, 0};
    // A 90-degree turn about y carries (0, 0, 1) to (1, 0, 0).
    ApplyScreenRotation(v, aboutY);
    image(v, 0, 0, 1, e);  // the front turns to the right, as a drag to the right does
    EXPECT_NEAR(e[0], 1.0f, 1e-5);
    EXPECT_NEAR(e[2], 0.0f, 1e-5);

    ViewState w;
    const float aboutX[3] = {90, 0, 0};
    ApplyScreenRotation(w, aboutX);
    image(w, 0, 1, 0, e);  // counter-clockwise about x: up turns toward the viewer
    EXPECT_NEAR(e[2], 1.0f, 1e-5);

    // x first, then y, both about the screen's axes: (0, 1, 0) -> (0, 0, 1) -> (1, 0, 0).
    ViewState both;
    // The angles apply x first, then y, each about the screen's axes rather than about the already
    // turned model axes.
    const float xThenY[3] = {90, 90, 0};
    ApplyScreenRotation(both, xThenY);
    image(both, 0, 1, 0, e);
    EXPECT_NEAR(e[0], 1.0f, 1e-5);
    EXPECT_NEAR(e[1], 0.0f, 1e-5);

    ViewState z;
    const float aboutZ[3] = {0, 0, 90};
    ApplyScreenRotation(z, aboutZ);
    image(z, 1, 0, 0, e);  // +x turns to +y
    EXPECT_NEAR(e[1], 1.0f, 1e-5);
}

}  // namespace
}  // namespace vyr
