#pragma once
// Drawing the scene without any display: an EGL context on Mesa's surfaceless
// platform and a framebuffer object.
#include <cstdint>
#include <string>
#include <vector>

#include "view/picture_options.h"
#include "view/view_state.h"

namespace vyr {

class CDensityScene;

struct HeadlessImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // rows bottom-up, 3 bytes per pixel (R, G, B)
    std::string overflow;           // the contour store's overflow message of this drawing, if any
};

// Draws the scene in mono exactly as the window would at view.m_iWidth x
// view.m_iHeight with this view state. Returns "" on success, else the cause;
// OpenGL errors and a contour-store overflow are returned too, with the
// picture read back all the same.
std::string RenderHeadless(CDensityScene& scene, const ViewState& view, HeadlessImage* image);

// The same in options.stereoMode (view.m_iStereoMode is not used; quad-buffer
// draws mono), with options' multisampling, scaling and hidden parts.
// `samples`, when given, receives the samples granted.
std::string RenderHeadless(CDensityScene& scene, const ViewState& view, HeadlessImage* image,
                           const PictureOptions& options, int* samples = nullptr);

}  // namespace vyr
