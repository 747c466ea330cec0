/*
 * Checks that centring moves the view so that a given box or point ends up in the picture.
 * MapBoxCorners derives the eight corners of a map's grid from its sizes and each axis's start and
 * step. CentreOnBox fits those corners in both projection modes, and CentreOnPoint makes a point
 * the centre of later rotations. test::DeviceCoords reads the outcome through the camera's own
 * matrices.
 */
#include "view/centring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "device_coords.h"
#include "view/camera.h"

namespace vyr {
namespace {

TEST(Centring, EveryCornerOfAFarBoxIsInsideThePictureAtAnyRotation) {
    // A long box far from the origin: at zoom 1 it lies wholly out of view.
    DensityMap map;
    map.m_iNx = 10, map.m_iNy = 20, map.m_iNz = 5;
    // Each axis row begins with an origin and a step, so the grid spans x 40 .. 44.5, y -60 ..
    // -31.5 and z 25 .. 26.
    const float axis[3][4] = {{40, 0.5f, 0, 0}, {-60, 1.5f, 0, 0}, {25, 0.25f, 0, 0}};
    std::memcpy(map.m_fAxis, axis, sizeof axis);
    float corners[8][3];
    ASSERT_TRUE(MapBoxCorners(map, corners));
    // The last corner's y is origin + (20 - 1) * step = -31.5.
    EXPECT_EQ(corners[7][1], -60 + 19 * 1.5f);
    const int sizes[][2] = {{640, 480}, {200, 600}, {1000, 100}};
    const float rotations[][3] = {{0, 0, 0}, {30, 45, 60}, {90, 0, 0}, {10, -120, 200}, {0, 0, 90}};
    for (int mode = 0; mode < 2; ++mode)
        for (const auto& size : sizes) {
            double widest = 0;
            for (const auto& rotation : rotations) {
                ViewState view;
                ComputeAspect(size[0], size[1], &view.m_fAspectX, &view.m_fAspectY);
                ApplyScreenRotation(view, rotation);
                // Centring runs after the aspect and rotation are set, since the fit depends on
                // both.
                CentreOnBox(view, corners, mode);
                for (const auto& corner : corners) {
                    const auto d = test::DeviceCoords(view, mode, corner);
                    for (double v : d) {
                        EXPECT_LT(std::fabs(v), 1.0) << "mode " << mode << " " << size[0] << "x"
                                                     << size[1] << " rotation " << rotation[1];
                    }
                    // Keeps the largest |x| or |y| over all rotations of this size, to show below
                    // that the box fills the picture.
                    widest = std::max({widest, std::fabs(d[0]), std::fabs(d[1])});
                }
            }
            // Scaled to fit, not merely shrunk: turned lengthwise, the box
            // reaches close to the picture's narrower edges.
            EXPECT_GT(widest, 0.7) << "mode " << mode << " " << size[0] << "x" << size[1];
        }
}

TEST(Centring, ThePointBecomesTheCentreOfRotation) {
    ViewState view;
    view.m_fZoom = 2;
    const float point[3] = {1, -2, 3};
    CentreOnPoint(view, point);
    const float rotations[][3] = {{0, 0, 0}, {20, 70, -40}};
    for (const auto& rotation : rotations) {
        ApplyScreenRotation(view, rotation);
        const auto d = test::DeviceCoords(view, 0, point);
        EXPECT_NEAR(d[0], 0, 1e-6);
        EXPECT_NEAR(d[1], 0, 1e-6);
    }
    // Centring on a point changes only the translation, never the zoom.
    EXPECT_EQ(view.m_fZoom, 2.0f);
    DensityMap empty;
    float corners[8][3];
    // A default map with no grid yields no box.
    EXPECT_FALSE(MapBoxCorners(empty, corners));
}

}  // namespace
}  // namespace vyr
