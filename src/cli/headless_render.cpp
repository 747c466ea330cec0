/*
 * Opens an EGL context, renders the scene into image through RenderToImage, and closes the
 * context. A context failure returns its message; otherwise the render error is returned, or, when
 * there is none, the render messages.
 */
#include "cli/headless_render.h"

#include "render/egl_context.h"
#include "render/render_to_image.h"

namespace vyr {

std::string RenderHeadless(CDensityScene& scene, const ViewState& view, RgbImage* image,
                           const PictureOptions& options, int* samples, PictureTiming* timing) {
    EglContext context;
    const std::string error = context.OpenContext();
    if (!error.empty()) return error;
    const ImageResult result =
        RenderToImage(scene, view, view.m_iWidth, view.m_iHeight, image, options, samples, timing);
    context.Close();
    return result.error.empty() ? result.messages : result.error;
}

}  // namespace vyr
