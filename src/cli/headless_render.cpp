#include "cli/headless_render.h"

#include "render/egl_context.h"
#include "model/scene.h"
#include "render/scene_renderer.h"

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
    const int width = view.m_iWidth, height = view.m_iHeight;
    EglContext context;
    std::string error = context.Open(width, height);
    if (!error.empty()) return error;

    DrawResult result;
    {
        SceneRenderer renderer(scene);
        renderer.SetFramebufferTarget(true);
        renderer.InitGLStateKeepRotation();
        ViewState mono = view;
        mono.m_iStereoMode = 0;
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
