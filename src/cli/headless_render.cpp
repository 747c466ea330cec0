#include "cli/headless_render.h"

#include "cli/egl_context.h"
#include "model/scene.h"
#include "view/gl_api.h"
#include "view/scene_renderer.h"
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

std::string RenderHeadless(CDensityScene& scene, const ViewState& view, HeadlessImage* image) {
    return RenderHeadless(scene, view, image, PictureOptions{});
}

std::string RenderHeadless(CDensityScene& scene, const ViewState& view, HeadlessImage* image,
                           const PictureOptions& options, int* samples) {
    const int width = view.m_iWidth, height = view.m_iHeight;
    EglContext context;
    std::string error = context.Open(width, height, options.samples);
    if (!error.empty()) return error;
    if (samples != nullptr) *samples = context.Samples();

    DrawResult result;
    {
        SceneRenderer renderer(scene);
        renderer.SetFramebufferTarget(true);
        renderer.InitGLStateKeepRotation();
        renderer.SetHiddenParts(options.hidden);
        if (options.scaled) {
            renderer.SetLineScale(
                LineScaleFor(width, height, options.referenceWidth, options.referenceHeight));
            renderer.SetSphereSlices(SphereSlicesFor(SphereRadiusPixels(
                0.22f, width, height, view.m_fZoom, scene.m_iProjectionMode == 0)));
        }
        if (context.Samples() > 1) glEnable(GL_MULTISAMPLE);
        ViewState mono = view;
        mono.m_iStereoMode =
            options.stereoMode == kStereoQuadBuffer ? kStereoMono : options.stereoMode;
        renderer.OnSize(mono, width, height);
        // The contours must be compiled in this context. The flag is kept set
        // if it was: the window's own lists are then still out of date.
        const std::int32_t wasDirty = scene.m_bContoursDirty;
        scene.m_bContoursDirty = 1;
        result = renderer.OnDraw(mono);
        if (wasDirty != 0) scene.m_bContoursDirty = 1;
        image->width = width;
        image->height = height;
        image->overflow = result.overflow;
        image->rgb.assign(static_cast<std::size_t>(width) * height * 3, 0);
        context.ReadPixels(image->rgb.data());
        renderer.ReleaseGL();
    }
    context.Close();
    return Join(result);
}

}  // namespace vyr
