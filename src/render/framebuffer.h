#pragma once
// A framebuffer object of RGBA8 colour and 24-bit depth with 8-bit stencil in
// the current OpenGL context: the target of every off-screen picture.
#include <cstdint>
#include <string>

namespace vyr {

class Framebuffer {
  public:
    Framebuffer() = default;
    ~Framebuffer();  // Delete()
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    // Makes a width x height framebuffer and binds it for drawing and reading.
    // Returns "" or the cause (a size outside what this OpenGL can draw, an
    // incomplete framebuffer), with nothing left made. With samples > 1 the
    // drawing goes into a multisampled framebuffer of as many samples as the
    // context grants (up to `samples`), resolved when read; where none is
    // granted, one sample, without failing.
    std::string Create(int width, int height, int samples = 1);
    // Unbinds and deletes it; the context must still be current.
    void Delete();
    // The colour as RGB, 3 bytes a pixel, rows bottom-up.
    void ReadPixels(std::uint8_t* rgb) const;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Samples of the drawing framebuffer: 1, or what multisampling granted.
    int Samples() const { return m_samples; }

  private:
    // Makes and binds the multisampled framebuffer drawn into; false leaves
    // the plain one bound.
    bool MakeMultisampled(int samples);

    unsigned int m_framebuffer = 0;
    unsigned int m_colour = 0;
    unsigned int m_depthStencil = 0;
    unsigned int m_msFramebuffer = 0, m_msColour = 0, m_msDepthStencil = 0;
    int m_samples = 1;
    int m_width = 0, m_height = 0;
};

}  // namespace vyr
