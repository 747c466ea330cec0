#include "render/egl_context.h"

#define EGL_NO_X11 1
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "render/gl_api.h"

namespace vyr {

namespace {

bool HasExtension(const char* list, const char* name) {
    if (list == nullptr) return false;
    const std::size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + n, name))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

std::string EglFailure(const char* call) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(call) + " failed (EGL error " + code + ")";
}

EGLDisplay SurfacelessDisplay(std::string* error) {
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(client, "EGL_MESA_platform_surfaceless")) {
        *error = "EGL: Mesa's surfaceless platform (EGL_MESA_platform_surfaceless) is not available";
        return EGL_NO_DISPLAY;
    }
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        *error = "EGL: eglGetPlatformDisplayEXT is not available";
        return EGL_NO_DISPLAY;
    }
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) *error = EglFailure("eglGetPlatformDisplayEXT");
    return display;
}

EGLConfig ChooseConfig(EGLDisplay display, std::string* error) {
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    if (HasExtension(extensions, "EGL_KHR_no_config_context")) return EGL_NO_CONFIG_KHR;
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0,
                                 EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1) {
        *error = "EGL: no configuration for desktop OpenGL";
        return nullptr;
    }
    return config;
}

}  // namespace

EglContext::~EglContext() { Close(); }

std::string EglContext::Open(int width, int height) {
    Close();
    m_previousDisplay = eglGetCurrentDisplay();
    m_previousContext = eglGetCurrentContext();
    m_previousDraw = eglGetCurrentSurface(EGL_DRAW);
    m_previousRead = eglGetCurrentSurface(EGL_READ);

    std::string error;
    EGLDisplay display = SurfacelessDisplay(&error);
    if (display == EGL_NO_DISPLAY) return error;
    if (!eglInitialize(display, nullptr, nullptr)) return EglFailure("eglInitialize");
    m_display = display;
    if (!HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context"))
        return "EGL: contexts without a surface (EGL_KHR_surfaceless_context) are not supported";
    if (!eglBindAPI(EGL_OPENGL_API)) return EglFailure("eglBindAPI(EGL_OPENGL_API)");
    EGLConfig config = ChooseConfig(display, &error);
    if (!error.empty()) return error;
    // No version asked: the highest compatibility-profile version the driver has.
    const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) return EglFailure("eglCreateContext");
    m_context = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        const std::string failure = EglFailure("eglMakeCurrent");
        Close();
        return failure;
    }
    error = MakeFramebuffer(width, height);
    if (!error.empty()) Close();
    return error;
}

std::string EglContext::MakeFramebuffer(int width, int height) {
    GLint maxRenderbuffer = 0, maxViewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
    const int maxWidth = std::min<int>(maxRenderbuffer, maxViewport[0]);
    const int maxHeight = std::min<int>(maxRenderbuffer, maxViewport[1]);
    if (width < 1 || height < 1 || width > maxWidth || height > maxHeight)
        return "picture size " + std::to_string(width) + " x " + std::to_string(height) +
               " outside 1 x 1 to " + std::to_string(maxWidth) + " x " +
               std::to_string(maxHeight);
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
        DeleteFramebuffer();
        return std::string("framebuffer object incomplete (status ") + code + ") at " +
               std::to_string(width) + " x " + std::to_string(height);
    }
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    m_width = width;
    m_height = height;
    return {};
}

std::string EglContext::ResizeFramebuffer(int width, int height) {
    if (!IsOpen()) return "no context open";
    DeleteFramebuffer();
    return MakeFramebuffer(width, height);
}

void EglContext::DeleteFramebuffer() {
    m_width = m_height = 0;
    if (m_framebuffer == 0 && m_colour == 0 && m_depthStencil == 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (m_framebuffer != 0) glDeleteFramebuffers(1, &m_framebuffer);
    if (m_colour != 0) glDeleteRenderbuffers(1, &m_colour);
    if (m_depthStencil != 0) glDeleteRenderbuffers(1, &m_depthStencil);
    m_framebuffer = m_colour = m_depthStencil = 0;
}

void EglContext::ReadPixels(std::uint8_t* rgb) const {
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glReadPixels(0, 0, m_width, m_height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
}

void EglContext::Close() {
    if (m_context != nullptr) {
        DeleteFramebuffer();
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_display, m_context);
        m_context = nullptr;
        if (m_previousContext != EGL_NO_CONTEXT && m_previousDisplay != EGL_NO_DISPLAY)
            eglMakeCurrent(m_previousDisplay, m_previousDraw, m_previousRead, m_previousContext);
    }
    // The display stays initialised for later contexts of this process.
    m_display = nullptr;
    m_previousDisplay = m_previousContext = m_previousDraw = m_previousRead = nullptr;
}

}  // namespace vyr
