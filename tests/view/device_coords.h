#pragma once
// Normalised device coordinates of a model point in a mono view, from the
// camera's matrices: inside the picture and between the clipping planes when
// all three lie within -1 .. 1.
#include <array>

#include "view/camera.h"

namespace vyr::test {

inline std::array<double, 3> DeviceCoords(const ViewState& view, int projectionMode,
                                          const float p[3]) {
    float projection[16], modelview[16];
    ProjectionMatrix(ProjectionFor(projectionMode, kEyeMono, view.m_fAspectX, view.m_fAspectY),
                     projection);
    ModelViewMatrix(view, modelview);
    double eye[4], clip[4];
    for (int r = 0; r < 4; ++r)
        eye[r] = modelview[r] * p[0] + modelview[4 + r] * p[1] + modelview[8 + r] * p[2] +
                 modelview[12 + r];
    for (int r = 0; r < 4; ++r)
        clip[r] = projection[r] * eye[0] + projection[4 + r] * eye[1] + projection[8 + r] * eye[2] +
                  projection[12 + r] * eye[3];
    return {clip[0] / clip[3], clip[1] / clip[3], clip[2] / clip[3]};
}

}  // namespace vyr::test
