/*
 * Draws one picture off-screen. It creates a framebuffer object and sets up a temporary
 * SceneRenderer that targets it. Optionally it times the tracing and upload of the contours apart
 * from the draw. It then draws one mono frame and reads its pixels back. With timing it also draws
 * further rotated frames, and finally releases the renderer's buffers while the context is still
 * current.
 */
#include "render/render_to_image.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "contour/tracer.h"
#include "model/elapsed.h"
#include "model/scene.h"
#include "render/framebuffer.h"
#include "render/gl_api.h"
#include "render/scene_renderer.h"
#include "view/stereo_modes.h"
#include "view/trackball.h"

namespace vyr {

namespace {

// Errors come first, then the overflow message, with newlines only between non-empty parts, so a
// clean draw yields an empty string.
std::string Join(const DrawResult& result) {
    std::string text;
    for (const std::string& error : result.errors) text += (text.empty() ? "" : "\n") + error;
    if (!result.overflow.empty()) text += (text.empty() ? "" : "\n") + result.overflow;
    return text;
}

using Clock = std::chrono::steady_clock;

// For an even count this takes the upper middle value (with 4 values, index 2), not the mean of
// the two middle values; the vector is a copy, so nth_element may reorder it.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    const std::size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + mid, values.end());
    return values[mid];
}

// The timed frames after the picture, each turned 1 degree about the screen's y axis.
double TimeFrames(SceneRenderer& renderer, ViewState view, int frames) {
    float axis[3] = {0.0f, -1.0f, 0.0f};  // the matrix shows the inverse turn
    // The one-degree turn is composed onto the previous rotation each frame, so frame f is turned
    // f degrees from the picture; `view` is a copy, so the caller's rotation is unchanged.
    const Quaternion turn = RotationFromAxis(axis, 3.14159265f / 180.0f);
    std::vector<double> times;
    for (int f = 0; f < frames; ++f) {
        view.m_qRotation = ComposeRotations(turn, view.m_qRotation);
        const Clock::time_point start = Clock::now();
        renderer.OnDraw(view);
        // OnDraw ends in glFinish, so each time includes the GPU's work.
        times.push_back(MsSince(start));
    }
    return Median(std::move(times));
}

// Traces (if the scene needs it) and uploads ahead of the first draw, so
// that the draw's time is the drawing's alone.
void PrepareTimed(CDensityScene& scene, SceneRenderer& renderer, PictureTiming& timing) {
    // Without a map there is nothing to trace or upload, and both timings stay 0.
    if (scene.m_bMapLoaded == 0) return;
    Clock::time_point start = Clock::now();
    const bool rebuilt = UpdateContours(scene);
    timing.contoursMs = MsSince(start);
    start = Clock::now();
    renderer.UploadContours(rebuilt);
    // glFinish makes the upload's driver work count here instead of spilling into the draw's time.
    glFinish();
    timing.uploadMs = MsSince(start);
}

}  // namespace

ImageResult RenderToImage(CDensityScene& scene, const ViewState& view, int width, int height,
                          RgbImage* image, const PictureOptions& options, int* samples,
                          PictureTiming* timing) {
    ImageResult result;
    Framebuffer framebuffer;
    // When Create fails, its text is the result's error and neither the image nor the timing is
    // touched.
    result.error = framebuffer.Create(width, height, options.samples);
    if (!result.error.empty()) return result;
    if (samples != nullptr) *samples = framebuffer.Samples();

    SceneRenderer renderer(scene);
    renderer.SetFramebufferTarget(true);
    // The rotation is kept because the picture uses the caller's view rotation.
    renderer.InitGLStateKeepRotation();
    renderer.SetHiddenParts(options.hidden);
    // Line widths and sphere tessellation follow the picture's size relative to the reference
    // size.
    if (options.scaled) {
        renderer.SetLineScale(
            LineScaleFor(width, height, options.referenceWidth, options.referenceHeight));
        renderer.SetSphereSlices(SphereSlicesFor(
            SphereRadiusPixels(0.22f, width, height, view.m_fZoom, scene.m_iProjectionMode == 0)));
    }
    if (framebuffer.Samples() > 1) glEnable(GL_MULTISAMPLE);
    ViewState mono = view;
    // A framebuffer object has no left and right buffers, so quad-buffer stereo becomes mono; the
    // other modes are kept, and an interlaced mode makes OnSize draw its stencil pattern.
    mono.m_iStereoMode = options.stereoMode == kStereoQuadBuffer ? kStereoMono : options.stereoMode;
    renderer.OnSize(mono, width, height);
    // The store is traced only when out of date; either way it is uploaded
    // into this context, and its overflow, if any, belongs to the picture.
    renderer.SetReportStoredOverflow(true);
    // Without timing, the draw itself traces and uploads when needed.
    if (timing != nullptr) PrepareTimed(scene, renderer, *timing);
    const Clock::time_point drawStart = Clock::now();
    const DrawResult drawn = renderer.OnDraw(mono);
    if (timing != nullptr) timing->drawMs = MsSince(drawStart);
    image->width = width;
    image->height = height;
    image->overflow = drawn.overflow;
    // The cast to size_t keeps width * height * 3 from overflowing int.
    image->rgb.assign(static_cast<std::size_t>(width) * height * 3, 0);
    framebuffer.ReadPixels(image->rgb.data());
    // The timed frames run after the readback, so they never change the image; they keep turning
    // the mono copy.
    if (timing != nullptr && timing->frames > 0) {
        const Clock::time_point framesStart = Clock::now();
        timing->frameRestMs = TimeFrames(renderer, mono, timing->frames);
        if (timing->moving) {
            renderer.SetMoving(true);
            timing->frameMovingMs = TimeFrames(renderer, mono, timing->frames);
            renderer.SetMoving(false);
        }
        timing->framesMs = MsSince(framesStart);
    }
    // Must run before the renderer's destructor, while this context is current.
    renderer.ReleaseGL();
    // Only the picture's draw supplies messages; errors from the timed frames are dropped.
    result.messages = Join(drawn);
    return result;
}

}  // namespace vyr
