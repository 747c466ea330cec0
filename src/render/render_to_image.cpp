#include "render/render_to_image.h"

#include "model/scene.h"
#include "render/framebuffer.h"
#include "render/gl_api.h"
#include "render/scene_renderer.h"
#include "view/stereo_modes.h"

namespace vyr {

namespace {

std::string Join(const DrawResult& result) {
    std::string text;
    for (const std::string& error : result.errors) text += (text.empty() ? "" : "\n") + error;
    if (!result.overflow.empty()) text += (text.empty() ? "" : "\n") + result.overflow;
    return text;
}

}  // namespace

ImageResult RenderToImage(CDensityScene& scene, const ViewState& view, int width, int height,
                          RgbImage* image, const PictureOptions& options, int* samples) {
    ImageResult result;
    Framebuffer framebuffer;
    result.error = framebuffer.Create(width, height, options.samples);
    if (!result.error.empty()) return result;
    if (samples != nullptr) *samples = framebuffer.Samples();

    SceneRenderer renderer(scene);
    renderer.SetFramebufferTarget(true);
    renderer.InitGLStateKeepRotation();
    renderer.SetHiddenParts(options.hidden);
    if (options.scaled) {
        renderer.SetLineScale(
            LineScaleFor(width, height, options.referenceWidth, options.referenceHeight));
        renderer.SetSphereSlices(SphereSlicesFor(
            SphereRadiusPixels(0.22f, width, height, view.m_fZoom, scene.m_iProjectionMode == 0)));
    }
    if (framebuffer.Samples() > 1) glEnable(GL_MULTISAMPLE);
    ViewState mono = view;
    mono.m_iStereoMode = options.stereoMode == kStereoQuadBuffer ? kStereoMono : options.stereoMode;
    renderer.OnSize(mono, width, height);
    // The store is traced only when out of date; either way it is uploaded
    // into this context, and its overflow, if any, belongs to the picture.
    renderer.SetReportStoredOverflow(true);
    const DrawResult drawn = renderer.OnDraw(mono);
    image->width = width;
    image->height = height;
    image->overflow = drawn.overflow;
    image->rgb.assign(static_cast<std::size_t>(width) * height * 3, 0);
    framebuffer.ReadPixels(image->rgb.data());
    renderer.ReleaseGL();
    result.messages = Join(drawn);
    return result;
}

}  // namespace vyr
