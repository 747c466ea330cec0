#pragma once
// Moving the rotation centre: onto the centre of a map's box, scaled so that
// the whole box stays in view however the scene is turned, or onto a point.
#include "model/map_model.h"
#include "view/view_state.h"

namespace vyr {

// The eight Cartesian corners of the map's grid box (grid coordinates 0 and
// n - 1 on each axis), corner c taking the upper end on axis a when bit a of
// c is set. False for a map without grid points.
bool MapBoxCorners(const DensityMap& map, float corners[8][3]);

// Makes `point` the centre of rotation at the focal plane's centre (the
// translation becomes -zoom * point); rotation and zoom stay.
void CentreOnPoint(ViewState& view, const float point[3]);

// Centres on the middle of the box and sets the zoom so that the sphere
// around the box fits inside the view of this projection mode (0 perspective,
// 1 orthographic) and between the clipping planes, at any rotation; `scale`
// then multiplies that zoom.
void CentreOnBox(ViewState& view, const float corners[8][3], int projectionMode,
                 float scale = 1.0f);

}  // namespace vyr
