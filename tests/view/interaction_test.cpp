/*
 * Tests drive the mouse, wheel, timer and key handlers of interaction on a ViewState and check the
 * zoom, translation and rotation afterwards. A return of true means the view needs a repaint. A
 * left-button press starts a rotating drag, or a zoom drag when shift is held. Moves update the
 * view, and the last drag increment is kept in m_qSpin so that TimerTick can keep turning while
 * animation is on.
 */
#include "view/interaction.h"

#include <gtest/gtest.h>

#include "view/camera.h"
#include "view/trackball.h"

namespace vyr {
namespace {

using interaction::ViewKey;

// Exact equality of each component, used only where the rotation must be left untouched or be the
// very same value.
bool SameRotation(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

TEST(Interaction, WheelStepsZoomByTenthsWhateverTheirSize) {
    ViewState v;
    EXPECT_TRUE(interaction::MouseWheel(v, 120));
    EXPECT_TRUE(interaction::MouseWheel(v, 1));
    EXPECT_TRUE(interaction::MouseWheel(v, 960));
    // Each positive step multiplies the zoom by 1.1 whatever its size. 120, 1 and 960 count once
    // each: 1.1^3 = 1.331.
    EXPECT_NEAR(v.m_fZoom, 1.331f, 1e-6f);
    ViewState out;
    interaction::MouseWheel(out, 0);  // no direction shrinks
    EXPECT_FLOAT_EQ(out.m_fZoom, 0.9f);
    // A negative step shrinks by 0.9, just as zero does.
    interaction::MouseWheel(out, -120);
    EXPECT_FLOAT_EQ(out.m_fZoom, 0.9f * 0.9f);
}

TEST(Interaction, WheelNeverRotatesAndLeavesTheDragStateAsFound) {
    ViewState v;
    v.m_bAnimation = true;
    v.m_bRotating = true;
    v.m_bMoved = true;
    v.m_qSpin = DragRotation(0, 0, 0.3f, 0.1f);
    const Quaternion before = v.m_qRotation;
    // With animation on the next tick repaints, not the wheel.
    EXPECT_FALSE(interaction::MouseWheel(v, 120));
    // The rotation, the rotating flag and a cleared zoom-drag flag all survive a wheel step, with
    // animation on or off.
    EXPECT_TRUE(SameRotation(v.m_qRotation, before));
    EXPECT_TRUE(v.m_bRotating);
    EXPECT_FALSE(v.m_bZoomDrag);
    v.m_bAnimation = false;
    EXPECT_TRUE(interaction::MouseWheel(v, 120));
    EXPECT_TRUE(SameRotation(v.m_qRotation, before));
}

TEST(Interaction, ShiftDragZoomsByTheShareOfTheHeight) {
    ViewState v;
    v.m_iWidth = 640;
    v.m_iHeight = 480;
    interaction::LButtonDown(v, 100, 300, true);
    EXPECT_TRUE(v.m_bZoomDrag);
    // Moving up 240 of 480 pixels multiplies the zoom by 1 + 240 / 480 = 1.5.
    EXPECT_TRUE(interaction::MouseMove(v, 100, 60));  // up by half the height
    EXPECT_FLOAT_EQ(v.m_fZoom, 1.5f);
    interaction::MouseMove(v, 100, 300);  // down by half again: * 0.5
    EXPECT_FLOAT_EQ(v.m_fZoom, 0.75f);
    EXPECT_TRUE(SameRotation(v.m_qRotation, Quaternion{}));  // a zoom drag never rotates
    // m_bMoved stays false through a zoom drag.
    EXPECT_FALSE(v.m_bMoved);
}

TEST(Interaction, MovesWithoutAButtonChangeNothing) {
    ViewState v;
    EXPECT_FALSE(interaction::MouseMove(v, 10, 10));
    EXPECT_TRUE(SameRotation(v.m_qRotation, Quaternion{}));
    EXPECT_FALSE(interaction::TimerTick(v));  // animation off
}

TEST(Interaction, DragRotatesAndSpinsOnUntilAClickWithoutMove) {
    ViewState v;
    v.m_iWidth = v.m_iHeight = 300;
    interaction::LButtonDown(v, 150, 150, false);
    ASSERT_TRUE(interaction::MouseMove(v, 160, 150));
    float x1, y1, x2, y2;
    // In a 300 x 300 view the press point maps to x = 0, and ten pixels to the right maps to 20 /
    // 300.
    interaction::NormalizePoint(v, 150, 150, &x1, &y1);
    interaction::NormalizePoint(v, 160, 150, &x2, &y2);
    EXPECT_FLOAT_EQ(x1, 0.0f);
    EXPECT_FLOAT_EQ(x2, 20.0f / 300.0f);
    const Quaternion spin = DragRotation(x1, y1, x2, y2);
    // The drag stores its increment between the two normalised points as the spin.
    EXPECT_TRUE(SameRotation(v.m_qSpin, spin));
    EXPECT_TRUE(v.m_bMoved);
    interaction::LButtonUp(v);
    const Quaternion afterDrag = v.m_qRotation;
    EXPECT_FALSE(SameRotation(afterDrag, Quaternion{}));

    // Ticks continue the last increment only while animation is on.
    EXPECT_FALSE(interaction::Spins(v));
    EXPECT_FALSE(interaction::TimerTick(v));
    EXPECT_TRUE(SameRotation(v.m_qRotation, afterDrag));
    v.m_bAnimation = true;
    EXPECT_TRUE(interaction::Spins(v));
    // A tick composes the stored spin onto the current rotation. It is compared within a tolerance
    // because the test recomputes it.
    const Quaternion expected = ComposeRotations(spin, afterDrag);
    EXPECT_TRUE(interaction::TimerTick(v));
    EXPECT_NEAR(v.m_qRotation.x, expected.x, 1e-6f);
    EXPECT_NEAR(v.m_qRotation.y, expected.y, 1e-6f);
    EXPECT_NEAR(v.m_qRotation.z, expected.z, 1e-6f);
    EXPECT_NEAR(v.m_qRotation.w, expected.w, 1e-6f);
    const Quaternion spinning = v.m_qRotation;

    // A click without a move stops the spin.
    v.m_bZoomDrag = true;
    EXPECT_FALSE(interaction::Spins(v));  // a zoom drag never turns
    v.m_bZoomDrag = false;
    // A press and release with no move in between clears the spin. Ticks still return true while
    // animation is on, but leave the rotation alone.
    interaction::LButtonDown(v, 40, 40, false);
    interaction::LButtonUp(v);
    EXPECT_FALSE(interaction::Spins(v));
    EXPECT_TRUE(interaction::TimerTick(v));  // still repaints
    interaction::TimerTick(v);
    EXPECT_TRUE(SameRotation(v.m_qRotation, spinning));
}

TEST(Interaction, KeysUnderTheIdentityMoveAlongTheModelAxes) {
    struct Case {
        ViewKey key;
        float x, y, z;
    };
    // Under the identity rotation, the arrows move x and y and A and Z move z, by 0.5 each.
    const Case cases[] = {
        {ViewKey::kRight, 0.5f, 0, 0}, {ViewKey::kLeft, -0.5f, 0, 0}, {ViewKey::kUp, 0, 0.5f, 0},
        {ViewKey::kDown, 0, -0.5f, 0}, {ViewKey::kA, 0, 0, 0.5f},     {ViewKey::kZ, 0, 0, -0.5f},
    };
    for (const Case& c : cases) {
        ViewState v;
        EXPECT_TRUE(interaction::KeyDown(v, c.key));
        EXPECT_FLOAT_EQ(v.m_fTransX, c.x);
        EXPECT_FLOAT_EQ(v.m_fTransY, c.y);
        EXPECT_FLOAT_EQ(v.m_fTransZ, c.z);
    }
}

TEST(Interaction, AKeyMovesTheSceneHalfAUnitAlongTheScreenWhateverTheRotationAndZoom) {
    ViewState v;
    float axis[3] = {1.0f, 2.0f, -0.5f};
    v.m_qRotation = RotationFromAxis(axis, 0.9f);
    v.m_fZoom = 2.5f;
    const float screen[][3] = {{0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, 0.5f}};
    const ViewKey keys[] = {ViewKey::kRight, ViewKey::kUp, ViewKey::kA};
    for (int n = 0; n < 3; ++n) {
        // The translation is reset on each round so that every key is measured alone.
        v.m_fTransX = v.m_fTransY = v.m_fTransZ = 0;
        ASSERT_TRUE(interaction::KeyDown(v, keys[n]));
        // The model origin lands at R * t in eye space.
        float m[16];
        ModelViewMatrix(v, m);
        // The model origin's eye position equals the key's screen step. So the handler turns the
        // step back through the rotation and ignores the zoom.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(m[12 + i], screen[n][i], 1e-5f) << n << " " << i;
    }
}

TEST(Interaction, HomeResetsOnlyTheTranslationAndOtherKeysDoNothing) {
    ViewState v;
    float axis[3] = {0, 0, 1};
    v.m_qRotation = RotationFromAxis(axis, 0.5f);
    v.m_fZoom = 1.2f;
    interaction::KeyDown(v, ViewKey::kRight);
    interaction::KeyDown(v, ViewKey::kA);
    const ViewState before = v;
    // An unhandled key returns false and keeps the translation.
    EXPECT_FALSE(interaction::KeyDown(v, ViewKey::kOther));
    EXPECT_EQ(v.m_fTransX, before.m_fTransX);
    EXPECT_EQ(v.m_fTransZ, before.m_fTransZ);
    EXPECT_TRUE(interaction::KeyDown(v, ViewKey::kHome));
    EXPECT_EQ(v.m_fTransX, 0.0f);
    EXPECT_EQ(v.m_fTransY, 0.0f);
    EXPECT_EQ(v.m_fTransZ, 0.0f);
    EXPECT_TRUE(SameRotation(v.m_qRotation, before.m_qRotation));
    EXPECT_EQ(v.m_fZoom, 1.2f);
}

}  // namespace
}  // namespace vyr
