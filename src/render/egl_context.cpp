/*
 * Sets up OpenGL through EGL on Mesa's surfaceless platform, with no window or display server
 * involved. SurfacelessDisplay finds the platform in the client extension string and gets its
 * display through eglGetPlatformDisplayEXT. EglDisplayWarmUp runs that and eglInitialize on a
 * thread of its own, and OpenContext later asks for the same platform display and initialises it
 * again. OpenContext records the binding that was current, creates a compatibility-profile context
 * and makes it current without a surface. Open then adds the framebuffer object, and Close undoes
 * both and restores the recorded binding.
 */
#include "render/egl_context.h"

// Defined before the EGL headers so that their native types are not taken from X11 headers.
#define EGL_NO_X11 1
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

namespace vyr {

namespace {

bool HasExtension(const char* list, const char* name) {
    if (list == nullptr) return false;
    const std::size_t n = std::strlen(name);
    // A bare strstr hit can be a prefix of a longer name, so a hit counts only when it starts the
    // list or follows a space, and ends at a space or the end. Searching "EGL_KHR_no_config" in
    // "EGL_KHR_no_config_context" finds a hit, but p[n] is '_', so the search goes on past it.
    for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + n, name))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// eglGetError reports the thread's last error, so this must run right after the failing call; it
// gives text such as "eglCreateContext failed (EGL error 0x....)".
std::string EglFailure(const char* call) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(call) + " failed (EGL error " + code + ")";
}

EGLDisplay SurfacelessDisplay(std::string* error) {
    // With EGL_NO_DISPLAY the query returns the client extensions, which is where platform
    // extensions are listed.
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(client, "EGL_MESA_platform_surfaceless")) {
        *error =
            "EGL: Mesa's surfaceless platform (EGL_MESA_platform_surfaceless) is not available";
        return EGL_NO_DISPLAY;
    }
    // An extension function, so it is looked up at run time rather than linked.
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
    // With this extension the context needs no config at all. EGL_NO_CONFIG_KHR is a null config,
    // so callers must test `error`, not the returned value.
    if (HasExtension(extensions, "EGL_KHR_no_config_context")) return EGL_NO_CONFIG_KHR;
    // A surface type of 0 asks for no surface kind, since none is ever created.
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

EglDisplayWarmUp::EglDisplayWarmUp()
    : m_thread([] {
          std::string error;
          EGLDisplay display = SurfacelessDisplay(&error);
          // The error and the result are dropped: OpenContext repeats both steps and reports any
          // failure itself.
          if (display != EGL_NO_DISPLAY) eglInitialize(display, nullptr, nullptr);
      }) {}

EglContext::~EglContext() {
    Close();
}

std::string EglContext::Open(int width, int height, int samples) {
    std::string error = OpenContext();
    if (!error.empty()) return error;
    error = m_framebuffer.Create(width, height, samples);
    // A framebuffer failure also drops the context, so the caller never holds half an Open.
    if (!error.empty()) Close();
    return error;
}

std::string EglContext::OpenContext() {
    // Close runs first so a repeated open releases the earlier context and restores the outer
    // binding, which is then the one recorded below.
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
    // Needed for eglMakeCurrent with EGL_NO_SURFACE below.
    if (!HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context"))
        return "EGL: contexts without a surface (EGL_KHR_surfaceless_context) are not supported";
    // Selects desktop OpenGL, not OpenGL ES, for eglCreateContext on this thread.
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
        // The error text is taken before Close, whose EGL calls would replace the error code.
        const std::string failure = EglFailure("eglMakeCurrent");
        Close();
        return failure;
    }
    return {};
}

std::string EglContext::ResizeFramebuffer(int width, int height) {
    if (!IsOpen()) return "no context open";
    // No samples argument, so the new framebuffer has one sample even after a multisampled Open.
    return m_framebuffer.Create(width, height);
}

void EglContext::ReadPixels(std::uint8_t* rgb) const {
    m_framebuffer.ReadPixels(rgb);
}

void EglContext::Close() {
    if (m_context != nullptr) {
        // The framebuffer is deleted while its context is still current, as Framebuffer::Delete
        // requires; only then is the context released and destroyed.
        m_framebuffer.Delete();
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_display, m_context);
        m_context = nullptr;
        if (m_previousContext != EGL_NO_CONTEXT && m_previousDisplay != EGL_NO_DISPLAY)
            eglMakeCurrent(m_previousDisplay, m_previousDraw, m_previousRead, m_previousContext);
    }
    // The display stays initialised for later contexts of this process.
    m_display = nullptr;
    // Cleared so that a second Close restores nothing again.
    m_previousDisplay = m_previousContext = m_previousDraw = m_previousRead = nullptr;
}

}  // namespace vyr
