#pragma once
// An OpenGL context without any display: EGL on Mesa's surfaceless platform,
// a compatibility-profile context made current with no surface, drawing into
// a framebuffer object (RGBA8 colour, 24-bit depth, 8-bit stencil).
#include <cstdint>
#include <string>
#include <thread>

#include "render/framebuffer.h"

namespace vyr {

class EglContext {
  public:
    EglContext() = default;
    ~EglContext();  // Close()
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    // Creates the context, makes it current on this thread and binds a
    // width x height framebuffer object. Whatever EGL context was current
    // before is made current again by Close(). Returns "" or the cause.
    // With samples > 1 the drawing goes into a multisampled framebuffer (see
    // Framebuffer::Create).
    std::string Open(int width, int height, int samples = 1);
    // Creates the context and makes it current, with no framebuffer object.
    std::string OpenContext();
    // Replaces the framebuffer object by one of the new size (contents lost,
    // one sample).
    std::string ResizeFramebuffer(int width, int height);
    // The framebuffer's colour as RGB, 3 bytes a pixel, rows bottom-up.
    void ReadPixels(std::uint8_t* rgb) const;
    // Deletes the framebuffer and the context, and restores the previous one.
    void Close();

    bool IsOpen() const { return m_context != nullptr; }
    int Width() const { return m_framebuffer.Width(); }
    int Height() const { return m_framebuffer.Height(); }
    // Samples of the drawing framebuffer: 1, or what multisampling granted.
    int Samples() const { return m_framebuffer.Samples(); }

  private:
    void* m_display = nullptr;
    void* m_context = nullptr;
    // The EGL binding current before Open, restored by Close.
    void* m_previousDisplay = nullptr;
    void* m_previousContext = nullptr;
    void* m_previousDraw = nullptr;
    void* m_previousRead = nullptr;
    Framebuffer m_framebuffer;
};

// Initialises EGL's display on another thread: loading and starting the
// driver takes tens of milliseconds, which a caller can spend reading its
// files meanwhile. Wait() (or the destructor) joins. EglContext works with or
// without it, and reports any failure itself.
class EglDisplayWarmUp {
  public:
    EglDisplayWarmUp();
    ~EglDisplayWarmUp() { Wait(); }
    EglDisplayWarmUp(const EglDisplayWarmUp&) = delete;
    EglDisplayWarmUp& operator=(const EglDisplayWarmUp&) = delete;
    void Wait() {
        if (m_thread.joinable()) m_thread.join();
    }

  private:
    std::thread m_thread;
};

}  // namespace vyr
