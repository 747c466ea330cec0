#pragma once
// The picture of the scene drawn off-screen in a second OpenGL context of its
// own (its own contour buffers), at any size: what a window of that size
// would show with the given view state, drawn as the headless picture is
// with the same picture options.
#include <string>

#include "export/rgb_image.h"
#include "view/picture_options.h"
#include "view/view_state.h"

namespace vyr {

class CDensityScene;

// Samples the window's picture export asks for; the context may grant fewer.
inline constexpr int kExportSamples = 4;

// The window's picture export: mono, multisampled, and its line widths,
// cursor and peak sizes and sphere detail scaled against the window's
// windowWidth x windowHeight pixels, so that a large picture looks like the
// window. The headless `--samples 4 --scale-lines` of a 640 x 480 window.
PictureOptions WindowPictureOptions(int windowWidth, int windowHeight);

struct OffscreenResult {
    std::string error;     // the picture could not be drawn: the cause; "" if it was
    std::string messages;  // OpenGL errors or a contour overflow met while drawing
};

// Draws width x height pixels with `view`'s rotation, translation, zoom and
// the scene's projection mode and background, as `options` says (RenderToImage);
// `view` itself is not changed.
// The contours are uploaded into the new context; the scene's dirty flag stays
// set afterwards if it was set before (the window's buffers are then still
// out of date). Whatever context was current before is current again after.
OffscreenResult RenderOffscreen(CDensityScene& scene, const ViewState& view, int width, int height,
                                const PictureOptions& options, RgbImage* image);

// Draws the picture as above and writes it to `path`: PNG when the name ends
// in ".png", else a 24-bit BMP, through a temporary file renamed into place.
// `error` names the file and the cause when nothing was written.
OffscreenResult ExportPicture(CDensityScene& scene, const ViewState& view, int width, int height,
                              const PictureOptions& options, const std::string& path);

}  // namespace vyr
