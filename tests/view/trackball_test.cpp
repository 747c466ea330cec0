#include "view/trackball.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vyr {
namespace {

float Length(const Quaternion& q) {
    return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
}

TEST(BallHeight, SphereInsideAndSheetOutside) {
    EXPECT_FLOAT_EQ(BallHeight(0.8f, 0.0f, 0.0f), 0.8f);
    EXPECT_NEAR(BallHeight(0.8f, 0.5f, 0.0f), std::sqrt(0.64f - 0.25f),
                1e-6);  // 0.6245, on the sphere
    EXPECT_NEAR(BallHeight(0.8f, 0.5f, 0.0f), 0.6245f, 1e-4);
    EXPECT_FLOAT_EQ(BallHeight(0.8f, 1.0f, 0.0f), 0.32f);  // r^2 / (2d) on the sheet
    EXPECT_FLOAT_EQ(BallHeight(0.8f, 0.0f, -2.0f), 0.16f);
    // The two pieces meet at d = r / sqrt 2 with the same height r / sqrt 2.
    const float d = 0.8f * 0.70710678f;
    EXPECT_NEAR(BallHeight(0.8f, d - 1e-4f, 0.0f), BallHeight(0.8f, d + 1e-4f, 0.0f), 1e-3);
}

TEST(DragRotation, EqualPointsGiveExactlyTheIdentity) {
    const float points[][2] = {{0.0f, 0.0f}, {0.3f, -0.7f}, {5.0f, 5.0f}};
    for (const auto& p : points) {
        const Quaternion q = DragRotation(p[0], p[1], p[0], p[1]);
        EXPECT_EQ(q.x, 0.0f);
        EXPECT_EQ(q.y, 0.0f);
        EXPECT_EQ(q.z, 0.0f);
        EXPECT_EQ(q.w, 1.0f);
    }
}

TEST(DragRotation, HorizontalAndVerticalDrags) {
    const Quaternion right = DragRotation(0, 0, 0.5f, 0);
    EXPECT_NEAR(right.x, 0.0f, 1e-6);
    EXPECT_NEAR(right.y, -0.3312f, 1e-4);
    EXPECT_NEAR(right.z, 0.0f, 1e-6);
    EXPECT_NEAR(right.w, 0.9436f, 1e-4);
    EXPECT_NEAR(2 * std::acos(right.w) * 180 / M_PI, 38.7, 0.1);
    const Quaternion up = DragRotation(0, 0, 0, 0.5f);
    EXPECT_NEAR(up.x, 0.3312f, 1e-4);
    EXPECT_NEAR(up.y, 0.0f, 1e-6);
    EXPECT_NEAR(up.w, 0.9436f, 1e-4);
}

TEST(DragRotation, FarApartPointsClampToHalfATurn) {
    // Lifted points (-3, 0, 0.107) and (3, 0, 0.107) are 6 apart: t clamps to 1.
    const Quaternion q = DragRotation(-3.0f, 0.0f, 3.0f, 0.0f);
    EXPECT_FALSE(std::isnan(q.w));
    EXPECT_NEAR(q.w, 0.0f, 1e-6);  // cos(180 / 2)
    EXPECT_NEAR(Length(q), 1.0f, 1e-5);
}

TEST(RotationFromAxis, NormalisesTheAxisInPlace) {
    float axis[3] = {0.0f, 0.0f, 2.0f};
    const Quaternion q = RotationFromAxis(axis, static_cast<float>(M_PI / 2));
    EXPECT_FLOAT_EQ(axis[2], 1.0f);
    EXPECT_NEAR(q.z, std::sin(M_PI / 4), 1e-6);
    EXPECT_NEAR(q.w, std::cos(M_PI / 4), 1e-6);
}

TEST(ComposeRotations, IsTheProductQ2TimesQ1) {
    // 90 degrees about x, then 90 about y: the product q2 * q1.
    float ax[3] = {1, 0, 0}, ay[3] = {0, 1, 0};
    const float a = static_cast<float>(M_PI / 2);
    const Quaternion q1 = RotationFromAxis(ax, a), q2 = RotationFromAxis(ay, a);
    const Quaternion r = ComposeRotations(q1, q2);
    // (0, s, 0, s) * (s, 0, 0, s) with s = sqrt(1/2) = (0.5, 0.5, -0.5, 0.5)
    EXPECT_NEAR(r.x, 0.5f, 1e-6);
    EXPECT_NEAR(r.y, 0.5f, 1e-6);
    EXPECT_NEAR(r.z, -0.5f, 1e-6);
    EXPECT_NEAR(r.w, 0.5f, 1e-6);
}

TEST(ComposeRotations, EveryNinetyEighthResultIsRenormalised) {
    // A quaternion of length 2 composed with the identity keeps length 2,
    // except on the composition that wraps the process-wide counter.
    const Quaternion identity;
    const Quaternion doubled{0.0f, 0.0f, 0.0f, 2.0f};
    while (CompositionCounter() != 96) ComposeRotations(identity, identity);
    EXPECT_FLOAT_EQ(Length(ComposeRotations(doubled, identity)), 2.0f);  // 97th
    EXPECT_EQ(CompositionCounter(), 97);
    EXPECT_FLOAT_EQ(Length(ComposeRotations(doubled, identity)), 1.0f);  // 98th
    EXPECT_EQ(CompositionCounter(), 0);
    EXPECT_FLOAT_EQ(Length(ComposeRotations(doubled, identity)), 2.0f);
}

TEST(RenormalizeRotation, ScalesToUnitLength) {
    Quaternion q{1.0f, 2.0f, 2.0f, 4.0f};  // length 5
    RenormalizeRotation(q);
    EXPECT_FLOAT_EQ(q.x, 0.2f);
    EXPECT_FLOAT_EQ(q.w, 0.8f);
}

TEST(RotationMatrix, IdentityAndTransposeOfTheRotation) {
    float m[16];
    RotationMatrix(m, Quaternion{});
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;

    // The drag to the right: the matrix (OpenGL reads m0..m3 as the first
    // column) turns the front (0, 0, 1) of the scene toward +x.
    RotationMatrix(m, DragRotation(0, 0, 0.5f, 0));
    const float front[3] = {m[8], m[9], m[10]};  // image of (0, 0, 1)
    EXPECT_GT(front[0], 0.6f);
    EXPECT_NEAR(front[1], 0.0f, 1e-6);
    EXPECT_NEAR(front[0], std::sin(38.7 * M_PI / 180), 2e-3);
    // A drag upward turns the front upward.
    RotationMatrix(m, DragRotation(0, 0, 0, 0.5f));
    EXPECT_GT(m[9], 0.6f);
}

}  // namespace
}  // namespace vyr
