#pragma once
// The camera's numbers without OpenGL: per-eye projection bounds, the extent
// factors of the window, and the modelview matrix of the current view state.
// The camera looks along -z at the focal plane z = 0 from 22.5 units away.
#include "view/view_state.h"

namespace vyr {

// Eye codes of a projection.
constexpr int kEyeMono = 1;
constexpr int kEyeLeft = 2;
constexpr int kEyeRight = 3;

constexpr float kEyeOffset = 0.31f;       // half the eye separation
constexpr float kEyeDistance = 22.5f;     // eye to focal plane
constexpr float kNearZ = 15.0f;           // near clipping plane, scene z
constexpr float kFarZ = -15.0f;           // far clipping plane, scene z
constexpr float kFocalHalfExtent = 6.0f;  // half-extent at the focal plane per extent factor

// A frustum or orthographic box (near and far as distances from the eye),
// followed by a translation of the scene.
struct ProjectionBounds {
    float left = 0, right = 0, bottom = 0, top = 0, nearDist = 0, farDist = 0;
    float translate[3] = {0, 0, 0};
};

// The bounds used by StereoFrustum and StereoOrtho: left .. top are the window
// extents on the focal plane z = focusZ, nearZ and farZ scene z coordinates of
// the clipping planes, the eye eyeDistance in front of the focal plane and
// shifted sideways by eyeOffset.
ProjectionBounds StereoBounds(float left, float right, float bottom, float top, float nearZ,
                              float farZ, float focusZ, float eyeDistance, float eyeOffset);

struct Projection {
    bool valid = false;       // false: the projection matrix is left as it was
    bool perspective = true;  // frustum (true) or orthographic box (false)
    ProjectionBounds bounds;
};

// Projection of SetProjection for a projection mode (0 perspective,
// 1 orthographic, anything else: not valid) and an eye code.
Projection ProjectionFor(int projectionMode, int eye, float aspectX, float aspectY);

// Column-major 4 x 4 projection matrix of a valid projection (glFrustum or
// glOrtho followed by the translation).
void ProjectionMatrix(const Projection& p, float m[16]);

// Extent factors of a cx x cy window: the longer side over the shorter one on
// that side's factor, 1 on the other. Returns false and changes nothing when
// either size is 0 or less.
bool ComputeAspect(int cx, int cy, float* aspectX, float* aspectY);

// Column-major modelview matrix of SetModelView: R(m_qRotation) * T(trans) * S(zoom).
void ModelViewMatrix(const ViewState& view, float m[16]);

// Normals need renormalising whenever the zoom scales the scene.
inline bool ZoomNeedsNormalize(const ViewState& view) {
    return view.m_fZoom != 1.0f;
}

// Turns the scene about the screen's x, y and z axes, in that order, by the
// given angles in degrees (counter-clockwise seen from the positive axis, so
// a positive y turns the front of the scene to the right), each composed into
// m_qRotation as a drag increment is.
void ApplyScreenRotation(ViewState& view, const float degrees[3]);

}  // namespace vyr
