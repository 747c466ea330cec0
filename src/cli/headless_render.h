#pragma once
// Drawing the scene without any display: an EGL context on Mesa's surfaceless
// platform, drawn into by RenderToImage.
#include <string>

#include "export/rgb_image.h"
#include "render/render_to_image.h"
#include "view/picture_options.h"
#include "view/view_state.h"

namespace vyr {

class CDensityScene;

// Draws the scene as the window would at view.m_iWidth x view.m_iHeight with
// this view state, in options.stereoMode (mono by default; view.m_iStereoMode
// is not used, quad-buffer draws mono), with options' multisampling, scaling
// and hidden parts. Returns "" on success, else the cause; OpenGL errors and
// a contour-store overflow are returned too, with the picture read back all
// the same. `samples`, when given, receives the samples granted; `timing`,
// when given, the stage times (RenderToImage).
std::string RenderHeadless(CDensityScene& scene, const ViewState& view, RgbImage* image,
                           const PictureOptions& options = {}, int* samples = nullptr,
                           PictureTiming* timing = nullptr);

}  // namespace vyr
