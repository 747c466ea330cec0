#pragma once
// Drawing the scene without any display: an EGL context on Mesa's surfaceless
// platform, drawn into by RenderToImage.
#include <string>

#include "export/rgb_image.h"
#include "view/view_state.h"

namespace vyr {

class CDensityScene;

// Draws the scene in mono exactly as the window would at view.m_iWidth x
// view.m_iHeight with this view state. Returns "" on success, else the cause;
// OpenGL errors and a contour-store overflow are returned too, with the
// picture read back all the same.
std::string RenderHeadless(CDensityScene& scene, const ViewState& view, RgbImage* image);

}  // namespace vyr
