/*
 * Builds the off-screen render target: a plain framebuffer object with an RGBA8 colour
 * renderbuffer and a packed depth-stencil renderbuffer, plus an optional multisampled twin that
 * takes the drawing instead. Create deletes any earlier objects, checks the size against the
 * context's limits and leaves the plain object bound. MakeMultisampled then binds the multisampled
 * twin, or drops it and keeps the plain one. ReadPixels resolves the twin into the plain object by
 * a blit before reading, and Delete unbinds before deleting. Every GL call here needs the owning
 * context to be current.
 */
#include "render/framebuffer.h"

#include <algorithm>
#include <cstdio>

#include "render/gl_api.h"

namespace vyr {

Framebuffer::~Framebuffer() {
    Delete();
}

std::string Framebuffer::Create(int width, int height, int samples) {
    Delete();
    GLint maxRenderbuffer = 0, maxViewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
    // The limit per side is the smaller of the two: a renderbuffer limit of 8192 and viewport
    // dimensions of 16384 x 16384 allow at most 8192 x 8192.
    const int maxWidth = std::min<int>(maxRenderbuffer, maxViewport[0]);
    const int maxHeight = std::min<int>(maxRenderbuffer, maxViewport[1]);
    // Checked before anything is generated, so a rejected size leaves nothing made, because Delete
    // has already run.
    if (width < 1 || height < 1 || width > maxWidth || height > maxHeight)
        return "picture size " + std::to_string(width) + " x " + std::to_string(height) +
               " outside 1 x 1 to " + std::to_string(maxWidth) + " x " + std::to_string(maxHeight);
    glGenFramebuffers(1, &m_framebuffer);
    glGenRenderbuffers(1, &m_colour);
    glGenRenderbuffers(1, &m_depthStencil);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    // The one renderbuffer serves as both the depth and the stencil attachment.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              m_depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(status));
        // Deletes the objects just made, so a failed Create leaves nothing behind and a size of 0
        // x 0.
        Delete();
        return std::string("framebuffer object incomplete (status ") + code + ") at " +
               std::to_string(width) + " x " + std::to_string(height);
    }
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // The size is set only once the framebuffer is complete; MakeMultisampled reads it from here.
    m_width = width;
    m_height = height;
    // A refused multisample request is not reported: Create still succeeds with one sample.
    if (samples > 1) MakeMultisampled(samples);
    return {};
}

bool Framebuffer::MakeMultisampled(int samples) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // Asking for 8 where the maximum is 4 gives 4; a maximum of 0 or 1 stops here with nothing
    // generated.
    samples = std::min<int>(samples, most);
    if (samples < 2) return false;
    glGenFramebuffers(1, &m_msFramebuffer);
    glGenRenderbuffers(1, &m_msColour);
    glGenRenderbuffers(1, &m_msDepthStencil);
    glBindFramebuffer(GL_FRAMEBUFFER, m_msFramebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_msColour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, m_width, m_height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_msColour);
    glBindRenderbuffer(GL_RENDERBUFFER, m_msDepthStencil);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, m_width,
                                     m_height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              m_msDepthStencil);
    GLint granted = 0;
    glBindRenderbuffer(GL_RENDERBUFFER, m_msColour);
    // The driver may grant a sample count other than the one asked for, so the count is read back
    // from the colour renderbuffer.
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &granted);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE || granted < 2) {
        // One sample after all: back to the plain framebuffer.
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glDeleteFramebuffers(1, &m_msFramebuffer);
        glDeleteRenderbuffers(1, &m_msColour);
        glDeleteRenderbuffers(1, &m_msDepthStencil);
        m_msFramebuffer = m_msColour = m_msDepthStencil = 0;
        // Clears the errors of the failed attempt so they do not show up in a later glGetError.
        while (glGetError() != GL_NO_ERROR) {
        }
        return false;
    }
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // On the fallback path m_samples stays at the 1 that Delete set.
    m_samples = granted;
    return true;
}

void Framebuffer::Delete() {
    // Reset first, even when there is nothing to delete.
    m_width = m_height = 0;
    m_samples = 1;
    if (m_msFramebuffer != 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &m_msFramebuffer);
        glDeleteRenderbuffers(1, &m_msColour);
        glDeleteRenderbuffers(1, &m_msDepthStencil);
        m_msFramebuffer = m_msColour = m_msDepthStencil = 0;
    }
    // With nothing made, no GL call happens at all, so an unused Framebuffer can be destroyed
    // without a current context.
    if (m_framebuffer == 0 && m_colour == 0 && m_depthStencil == 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (m_framebuffer != 0) glDeleteFramebuffers(1, &m_framebuffer);
    if (m_colour != 0) glDeleteRenderbuffers(1, &m_colour);
    if (m_depthStencil != 0) glDeleteRenderbuffers(1, &m_depthStencil);
    m_framebuffer = m_colour = m_depthStencil = 0;
}

void Framebuffer::ReadPixels(std::uint8_t* rgb) const {
    if (m_msFramebuffer != 0) {
        // Resolve the samples into the plain framebuffer and read that.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_msFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer);
        glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    }
    // Rows are packed with no padding, so the caller's buffer needs exactly width x height x 3
    // bytes: a width of 101 gives rows of 303 bytes, not 304.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glReadPixels(0, 0, m_width, m_height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    // Rebinds the multisampled framebuffer for both drawing and reading, so later drawing goes
    // back into it.
    if (m_msFramebuffer != 0) glBindFramebuffer(GL_FRAMEBUFFER, m_msFramebuffer);
}

}  // namespace vyr
