/*
 * Computes the camera's matrices as plain numbers. ProjectionFor chooses the eye offset for a
 * projection mode and builds bounds through StereoBounds. ProjectionMatrix turns those bounds into
 * a frustum or orthographic matrix followed by the scene translation. ComputeAspect supplies the
 * extent factors that widen the focal-plane window, and ApplyScreenRotation updates the quaternion
 * that ModelViewMatrix reads.
 */
#include "view/camera.h"

#include <numbers>

#include "view/trackball.h"

namespace vyr {

ProjectionBounds StereoBounds(float left, float right, float bottom, float top, float nearZ,
                              float farZ, float focusZ, float eyeDistance, float eyeOffset) {
    // Scales focal-plane extents down to the near plane. With focusZ 0, eyeDistance 22.5 and nearZ
    // 15, k = 7.5 / 22.5 = 1/3.
    const float k = (focusZ + eyeDistance - nearZ) / eyeDistance;
    const float w = right - left;
    const float h = (top - bottom) * k * 0.5f;
    ProjectionBounds b;
    // Shifting by the eye offset before scaling makes the frustum asymmetric, so both eyes frame
    // the same focal-plane window. With w 12 and offset 0.31, left = -6.31 / 3 ≈ -2.10 and right =
    // 5.69 / 3 ≈ 1.90.
    b.left = (-w / 2.0f - eyeOffset) * k;
    b.right = (w / 2.0f - eyeOffset) * k;
    b.bottom = -h;
    b.top = h;
    // Distances from the eye: 22.5 - 15 = 7.5 to the near plane and 22.5 + 15 = 37.5 to the far
    // plane.
    b.nearDist = focusZ + eyeDistance - nearZ;
    b.farDist = focusZ + eyeDistance - farZ;
    // Moves the scene opposite to the eye's sideways shift and pushes it eyeDistance away, which
    // puts the focal plane at the frustum's apex distance.
    b.translate[0] = -eyeOffset - (left + right) / 2.0f;
    b.translate[1] = -(bottom + top) / 2.0f;
    b.translate[2] = -(focusZ + eyeDistance);
    return b;
}

Projection ProjectionFor(int projectionMode, int eye, float aspectX, float aspectY) {
    Projection p;
    // Any other mode leaves valid false, so the caller keeps its old matrix.
    if (projectionMode != 0 && projectionMode != 1) return p;
    p.valid = true;
    p.perspective = projectionMode == 0;
    float offset = 0.0f;
    // Only a perspective left or right eye is shifted; mono and orthographic views stay centred.
    if (p.perspective && eye == kEyeLeft) offset = -kEyeOffset;
    if (p.perspective && eye == kEyeRight) offset = kEyeOffset;
    const float ax = kFocalHalfExtent * aspectX, ay = kFocalHalfExtent * aspectY;
    p.bounds = StereoBounds(-ax, ax, -ay, ay, kNearZ, kFarZ, 0.0f, kEyeDistance, offset);
    return p;
}

namespace {

// out = a * b, column-major 4 x 4.
void Multiply(const float a[16], const float b[16], float out[16]) {
    // Working in a temporary lets out alias a or b.
    float r[16];
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[col * 4 + k];
            r[col * 4 + row] = s;
        }
    for (int i = 0; i < 16; ++i) out[i] = r[i];
}

}  // namespace

void ProjectionMatrix(const Projection& p, float m[16]) {
    const ProjectionBounds& b = p.bounds;
    const float l = b.left, r = b.right, bo = b.bottom, t = b.top, n = b.nearDist, f = b.farDist;
    float base[16] = {};
    if (p.perspective) {
        base[0] = 2 * n / (r - l);
        base[5] = 2 * n / (t - bo);
        base[8] = (r + l) / (r - l);
        base[9] = (t + bo) / (t - bo);
        base[10] = -(f + n) / (f - n);
        base[11] = -1.0f;
        base[14] = -2 * f * n / (f - n);
    } else {
        base[0] = 2 / (r - l);
        base[5] = 2 / (t - bo);
        base[10] = -2 / (f - n);
        base[12] = -(r + l) / (r - l);
        base[13] = -(t + bo) / (t - bo);
        base[14] = -(f + n) / (f - n);
        base[15] = 1.0f;
    }
    float translation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 3; ++i) translation[12 + i] = b.translate[i];
    // The product is base * translation, so a point is translated first and then projected.
    Multiply(base, translation, m);
}

bool ComputeAspect(int cx, int cy, float* aspectX, float* aspectY) {
    if (cx <= 0 || cy <= 0) return false;
    *aspectX = 1.0f;
    *aspectY = 1.0f;
    // For an 800 x 600 window r = 0.75, giving aspectX ≈ 1.333 and aspectY 1.
    const float r = static_cast<float>(cy) / static_cast<float>(cx);
    if (r > 1.0f) *aspectY = r;
    if (r < 1.0f) *aspectX = static_cast<float>(cx) / static_cast<float>(cy);
    return true;
}

void ModelViewMatrix(const ViewState& view, float m[16]) {
    float rotation[16];
    RotationMatrix(rotation, view.m_qRotation);
    const float z = view.m_fZoom;
    // One matrix does T * S: a point p becomes zoom * p + trans before the rotation.
    const float scaleTranslate[16] = {
        z, 0, 0, 0, 0, z, 0, 0, 0, 0, z, 0, view.m_fTransX, view.m_fTransY, view.m_fTransZ, 1};
    Multiply(rotation, scaleTranslate, m);
}

void ApplyScreenRotation(ViewState& view, const float degrees[3]) {
    for (int a = 0; a < 3; ++a) {
        // A zero angle is skipped rather than composed as an identity turn.
        if (degrees[a] == 0.0f) continue;
        // The matrix shows the inverse of the quaternion, so a turn by +angle
        // on screen is the quaternion of -angle about the axis.
        float axis[3] = {0, 0, 0};
        axis[a] = -1.0f;
        const float angle = degrees[a] * std::numbers::pi_v<float> / 180.0f;
        // Each turn goes in front of the current rotation, so it acts about a screen axis. Because
        // turns do not commute, the x, y, z order matters.
        view.m_qRotation = ComposeRotations(RotationFromAxis(axis, angle), view.m_qRotation);
    }
}

}  // namespace vyr
