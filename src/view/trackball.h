#pragma once
// Virtual trackball: a drag between two window points becomes the rotation
// that rolls a ball of radius 0.8 lying under the window. Window points are
// normalised to -1 .. 1 across the viewport, y upward.
#include "view/view_state.h"

namespace vyr {

constexpr float kBallRadius = 0.8f;

// Height of the window point (x, y) lifted onto the ball of radius r: on the
// sphere near the centre, on the hyperbolic sheet r^2 / (2d) further out.
float BallHeight(float r, float x, float y);

// Rotation produced by a drag from p1 to p2; exactly the identity when the
// points are equal.
Quaternion DragRotation(float p1x, float p1y, float p2x, float p2y);

// Rotation by angle (radians) about axis; the axis is normalised in place.
Quaternion RotationFromAxis(float axis[3], float angle);

// The rotation q1 followed by q2 (the product q2 * q1). Every 98th
// composition of the process is renormalised to unit length.
Quaternion ComposeRotations(const Quaternion& q1, const Quaternion& q2);

// Number of compositions since the counter last wrapped (0 .. 97).
int CompositionCounter();

// Scales q to unit length in place.
void RenormalizeRotation(Quaternion& q);

// Column-major 4 x 4 matrix for OpenGL: the transpose of q's rotation matrix,
// i.e. the rotation by the inverse of q.
void RotationMatrix(float m[16], const Quaternion& q);

}  // namespace vyr
