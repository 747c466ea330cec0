#include "app/export_offscreen.h"

// The buffer-object prototypes must come before Qt's own OpenGL header.
#include "render/gl_api.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <cstdio>

#include "cli/picture_file.h"
#include "model/scene.h"
#include "render/scene_renderer.h"

namespace vyr {

namespace {

// Makes the previous context current again (or none) when it goes.
class CurrentContextGuard {
  public:
    CurrentContextGuard()
        : m_context(QOpenGLContext::currentContext()),
          m_surface(m_context ? m_context->surface() : nullptr) {}
    ~CurrentContextGuard() {
        if (QOpenGLContext* now = QOpenGLContext::currentContext(); now && now != m_context)
            now->doneCurrent();
        if (m_context && m_surface) m_context->makeCurrent(m_surface);
    }
    CurrentContextGuard(const CurrentContextGuard&) = delete;
    CurrentContextGuard& operator=(const CurrentContextGuard&) = delete;

  private:
    QOpenGLContext* m_context;
    QSurface* m_surface;
};

// A framebuffer object of RGBA8 colour and 24-bit depth with 8-bit stencil,
// bound for drawing and reading while it lives.
class Framebuffer {
  public:
    std::string Create(int width, int height) {
        GLint maxRenderbuffer = 0, maxViewport[2] = {0, 0};
        glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
        if (width > maxRenderbuffer || width > maxViewport[0] || height > maxRenderbuffer ||
            height > maxViewport[1])
            return "picture size " + std::to_string(width) + " x " + std::to_string(height) +
                   " is more than this OpenGL can draw";
        glGenFramebuffers(1, &m_framebuffer);
        glGenRenderbuffers(1, &m_colour);
        glGenRenderbuffers(1, &m_depthStencil);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  m_depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            char code[16];
            std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(status));
            return std::string("the off-screen framebuffer is incomplete (status ") + code + ")";
        }
        glDrawBuffer(GL_COLOR_ATTACHMENT0);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        return {};
    }
    ~Framebuffer() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (m_framebuffer != 0) glDeleteFramebuffers(1, &m_framebuffer);
        if (m_colour != 0) glDeleteRenderbuffers(1, &m_colour);
        if (m_depthStencil != 0) glDeleteRenderbuffers(1, &m_depthStencil);
    }

  private:
    GLuint m_framebuffer = 0, m_colour = 0, m_depthStencil = 0;
};

std::string Join(const DrawResult& result) {
    std::string text;
    for (const std::string& error : result.errors) text += (text.empty() ? "" : "\n") + error;
    if (!result.overflow.empty()) text += (text.empty() ? "" : "\n") + result.overflow;
    return text;
}

QSurfaceFormat OffscreenFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(QSurfaceFormat::SingleBuffer);
    format.setStereo(false);
    return format;
}

// Draws into the bound framebuffer and reads it back.
DrawResult DrawAndRead(CDensityScene& scene, const ViewState& view, int width, int height,
                       HeadlessImage* image) {
    SceneRenderer renderer(scene);
    renderer.SetFramebufferTarget(true);
    renderer.InitGLStateKeepRotation();
    ViewState mono = view;
    mono.m_iStereoMode = 0;
    renderer.OnSize(mono, width, height);
    const std::int32_t wasDirty = scene.m_bContoursDirty;
    scene.m_bContoursDirty = 1;  // compile the contours in this context
    DrawResult result = renderer.OnDraw(mono);
    if (wasDirty != 0) scene.m_bContoursDirty = 1;
    image->width = width;
    image->height = height;
    image->rgb.assign(static_cast<std::size_t>(width) * height * 3, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, image->rgb.data());
    renderer.ReleaseGL();
    return result;
}

}  // namespace

OffscreenResult RenderOffscreen(CDensityScene& scene, const ViewState& view, int width, int height,
                                HeadlessImage* image) {
    OffscreenResult result;
    if (width < 1 || height < 1) {
        result.error = "picture size " + std::to_string(width) + " x " + std::to_string(height) +
                       " is not drawable";
        return result;
    }
    CurrentContextGuard restore;
    QOffscreenSurface surface;
    surface.setFormat(OffscreenFormat());
    surface.create();
    QOpenGLContext context;
    context.setFormat(OffscreenFormat());
    if (!surface.isValid() || !context.create()) {
        result.error = "cannot create an off-screen OpenGL context";
        return result;
    }
    if (!context.makeCurrent(&surface)) {
        result.error = "cannot make the off-screen OpenGL context current";
        return result;
    }
    {
        Framebuffer framebuffer;
        result.error = framebuffer.Create(width, height);
        if (result.error.empty())
            result.messages = Join(DrawAndRead(scene, view, width, height, image));
    }
    context.doneCurrent();
    return result;
}

OffscreenResult ExportPicture(CDensityScene& scene, const ViewState& view, int width, int height,
                              const std::string& path) {
    HeadlessImage image;
    OffscreenResult result = RenderOffscreen(scene, view, width, height, &image);
    if (!result.error.empty()) {
        result.error = path + ": cannot draw the picture: " + result.error;
        return result;
    }
    result.error = cli::WritePictureFile(path, image);
    return result;
}

}  // namespace vyr
