#include "view/centring.h"

#include <algorithm>
#include <cmath>

#include "model/geometry.h"
#include "view/camera.h"

namespace vyr {

namespace {

// Part of the room the box's sphere may fill, leaving room for the stereo
// eye offsets and a margin around the picture.
constexpr double kFill = 0.9;

}  // namespace

bool MapBoxCorners(const DensityMap& map, float corners[8][3]) {
    if (map.m_iNx < 1 || map.m_iNy < 1 || map.m_iNz < 1) return false;
    const float top[3] = {float(map.m_iNx - 1), float(map.m_iNy - 1), float(map.m_iNz - 1)};
    for (int c = 0; c < 8; ++c) {
        const float g[3] = {(c & 1) ? top[0] : 0, (c & 2) ? top[1] : 0, (c & 4) ? top[2] : 0};
        GridToCart(g, map, corners[c]);
    }
    return true;
}

void CentreOnPoint(ViewState& view, const float point[3]) {
    view.m_fTransX = -view.m_fZoom * point[0];
    view.m_fTransY = -view.m_fZoom * point[1];
    view.m_fTransZ = -view.m_fZoom * point[2];
}

void CentreOnBox(ViewState& view, const float corners[8][3], int projectionMode, float scale) {
    double centre[3] = {0, 0, 0};
    for (int c = 0; c < 8; ++c)
        for (int a = 0; a < 3; ++a) centre[a] += corners[c][a] / 8.0;
    double radius = 0;
    for (int c = 0; c < 8; ++c) {
        double d2 = 0;
        for (int a = 0; a < 3; ++a) d2 += (corners[c][a] - centre[a]) * (corners[c][a] - centre[a]);
        radius = std::max(radius, std::sqrt(d2));
    }
    // The half-extent of the view at its narrower side: a sphere at the focal
    // plane fits a perspective view when it fits the cone of that half-angle
    // (radius <= distance * sin), an orthographic one when it fits the box.
    const double aspect = std::min(view.m_fAspectX, view.m_fAspectY);
    double room = 0;
    if (projectionMode == 1) {
        const Projection p = ProjectionFor(1, kEyeMono, 1.0f, 1.0f);
        room = p.bounds.right * aspect;
    } else {
        const double halfAngle = std::atan(kFocalHalfExtent * aspect / kEyeDistance);
        room = kEyeDistance * std::sin(halfAngle);
    }
    room = std::min(room, static_cast<double>(std::min(kNearZ, -kFarZ)));
    view.m_fZoom = static_cast<float>((radius > 0 ? kFill * room / radius : 1.0) * scale);
    const float point[3] = {float(centre[0]), float(centre[1]), float(centre[2])};
    CentreOnPoint(view, point);
}

}  // namespace vyr
