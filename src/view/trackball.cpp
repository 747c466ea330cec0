/*
 * Implements the trackball: lifts normalised window points onto a sphere joined to a hyperbolic
 * sheet and turns a drag into an axis-angle quaternion. It composes quaternions, renormalising
 * every 98th product through a process-wide counter, and builds an OpenGL matrix from a
 * quaternion.
 */
#include "view/trackball.h"

#include <cmath>

namespace vyr {

namespace {

// Shared by every composition of the process; wraps at 98.
int g_compositions = 0;

void Cross(const float a[3], const float b[3], float out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

float Length(const float v[3]) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

}  // namespace

float BallHeight(float r, float x, float y) {
    const float d = std::sqrt(x * x + y * y);
    // The two surfaces meet at d = r / sqrt(2), where both heights equal r / sqrt(2), so the
    // surface is continuous; d = 0 always takes the sphere branch, so there is no division by zero
    // for positive r.
    if (r * 0.7071067811865476f > d) return std::sqrt(r * r - d * d);
    const float t = r / 1.41421356237309504880f;
    return t * t / d;
}

Quaternion DragRotation(float p1x, float p1y, float p2x, float p2y) {
    if (p1x == p2x && p1y == p2y) return Quaternion{};
    const float a[3] = {p1x, p1y, BallHeight(kBallRadius, p1x, p1y)};
    const float b[3] = {p2x, p2y, BallHeight(kBallRadius, p2x, p2y)};
    float axis[3];
    // Axis b x a, from the end point to the start point.
    Cross(b, a, axis);
    const float diff[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    // 0.625 is 1 / (2 * 0.8); clamping keeps asin in its domain, and the angle is 2 asin(|a - b| /
    // 2r).
    float t = Length(diff) * 0.625f;  // the distance over twice the radius
    if (t > 1.0f) t = 1.0f;
    if (t < -1.0f) t = -1.0f;
    return RotationFromAxis(axis, 2.0f * std::asin(t));
}

Quaternion RotationFromAxis(float axis[3], float angle) {
    const float length = Length(axis);
    // A zero axis (points lifted onto one line through the centre) stays zero
    // instead of turning into NaN: the rotation degenerates to the identity.
    const float scale = length > 0.0f ? 1.0f / length : 0.0f;
    for (int i = 0; i < 3; ++i) axis[i] *= scale;
    const float s = std::sin(angle / 2.0f);
    Quaternion q;
    q.x = axis[0] * s;
    q.y = axis[1] * s;
    q.z = axis[2] * s;
    // A zero axis gives w = 1, so the result is exactly the identity.
    q.w = length > 0.0f ? std::cos(angle / 2.0f) : 1.0f;
    return q;
}

Quaternion ComposeRotations(const Quaternion& q1, const Quaternion& q2) {
    const float v1[3] = {q1.x, q1.y, q1.z};
    const float v2[3] = {q2.x, q2.y, q2.z};
    float cross[3];
    Cross(v2, v1, cross);
    Quaternion r;
    // Quaternion product: the vector part is v1 w2 + v2 w1 + v2 x v1, and the scalar part is w1 w2
    // - v1 . v2.
    r.x = v1[0] * q2.w + v2[0] * q1.w + cross[0];
    r.y = v1[1] * q2.w + v2[1] * q1.w + cross[1];
    r.z = v1[2] * q2.w + v2[2] * q1.w + cross[2];
    r.w = q1.w * q2.w - (v1[0] * v2[0] + v1[1] * v2[1] + v1[2] * v2[2]);
    // The counter is global, so compositions from any caller count towards the same 98th
    // renormalisation.
    if (++g_compositions > 97) {
        g_compositions = 0;
        RenormalizeRotation(r);
    }
    return r;
}

int CompositionCounter() {
    return g_compositions;
}

void RenormalizeRotation(Quaternion& q) {
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (length == 0.0f) return;  // nothing to scale; avoids NaN
    q.x /= length;
    q.y /= length;
    q.z /= length;
    q.w /= length;
}

void RotationMatrix(float m[16], const Quaternion& q) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    // Entries 3, 7, 11 and 12 to 14 are zero and 15 is one, so the matrix carries no translation.
    m[0] = 1.0f - 2.0f * (y * y + z * z);
    m[1] = 2.0f * (x * y - z * w);
    m[2] = 2.0f * (z * x + y * w);
    m[3] = 0.0f;
    m[4] = 2.0f * (x * y + z * w);
    m[5] = 1.0f - 2.0f * (z * z + x * x);
    m[6] = 2.0f * (y * z - x * w);
    m[7] = 0.0f;
    m[8] = 2.0f * (z * x - y * w);
    m[9] = 2.0f * (y * z + x * w);
    m[10] = 1.0f - 2.0f * (y * y + x * x);
    m[11] = 0.0f;
    m[12] = 0.0f;
    m[13] = 0.0f;
    m[14] = 0.0f;
    m[15] = 1.0f;
}

}  // namespace vyr
