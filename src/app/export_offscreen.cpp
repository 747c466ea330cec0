/*
 * Draws the scene into a fresh QOpenGLContext on a QOffscreenSurface, both local to
 * RenderOffscreen. A guard records whichever context was current before and restores it on every
 * return path. ExportPicture renders into an in-memory image and passes it to WritePictureFile.
 * When drawing fails it reports the drawing error with the path prefixed, and writes nothing.
 */
#include "app/export_offscreen.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include "export/picture_file.h"
#include "render/render_to_image.h"

namespace vyr {

namespace {

// Makes the previous context current again (or none) when it goes.
class CurrentContextGuard {
  public:
    CurrentContextGuard()
        : m_context(QOpenGLContext::currentContext()),
          m_surface(m_context ? m_context->surface() : nullptr) {}
    // Releases any context left current other than the saved one, then makes the saved one current
    // again on its own surface. If nothing was current before, nothing is current after.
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

// The surface and the context get the same format, so the context can be made current on that
// surface.
QSurfaceFormat OffscreenFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(QSurfaceFormat::SingleBuffer);
    format.setStereo(false);
    return format;
}

}  // namespace

PictureOptions WindowPictureOptions(int windowWidth, int windowHeight) {
    PictureOptions options;
    options.samples = kExportSamples;
    options.scaled = true;
    options.referenceWidth = windowWidth;
    options.referenceHeight = windowHeight;
    return options;
}

OffscreenResult RenderOffscreen(CDensityScene& scene, const ViewState& view, int width, int height,
                                const PictureOptions& options, RgbImage* image) {
    OffscreenResult result;
    // Declared before the surface and context, so it is destroyed after them and the restore
    // happens last.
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
    const ImageResult drawn = RenderToImage(scene, view, width, height, image, options);
    result.error = drawn.error;
    result.messages = drawn.messages;
    // The caller's context is made current again by the guard once this function returns.
    context.doneCurrent();
    return result;
}

OffscreenResult ExportPicture(CDensityScene& scene, const ViewState& view, int width, int height,
                              const PictureOptions& options, const std::string& path) {
    RgbImage image;
    OffscreenResult result = RenderOffscreen(scene, view, width, height, options, &image);
    if (!result.error.empty()) {
        result.error = path + ": cannot draw the picture: " + result.error;
        return result;
    }
    result.error = WritePictureFile(path, image).error;
    return result;
}

}  // namespace vyr
