#pragma once
// The picture of the scene drawn off-screen into the current OpenGL context:
// what a window of that size would show with the given view state, in mono.
// The window's picture export and the headless picture both draw through it.
#include <string>

#include "export/rgb_image.h"
#include "view/picture_options.h"
#include "view/view_state.h"

namespace vyr {

class CDensityScene;

struct ImageResult {
    std::string error;     // nothing was drawn: the cause; "" when the picture was drawn
    std::string messages;  // OpenGL errors and a contour overflow met while drawing, one a line
};

// Where the time of a picture goes (milliseconds), and on request the frames
// drawn after it: `frames` more repaints, each turned 1 degree about the
// screen's y axis from the last, timed to their glFinish; with `moving` the
// same frames once more as drawn while the view moves.
struct PictureTiming {
    int frames = 0;
    bool moving = false;
    double contoursMs = 0, uploadMs = 0, drawMs = 0;
    double frameRestMs = 0, frameMovingMs = 0;  // medians of the frames; 0 when none
    double framesMs = 0;                        // all the frames after the picture
};

// Draws width x height pixels with `view`'s rotation, translation, zoom and
// the scene's projection mode and background into a framebuffer object of
// its own, and reads them into `image` (its overflow too). `view` itself is
// not changed. The contour store is rebuilt only if the scene needs it (a
// window then uploads the new generation at its next repaint) and uploaded
// into this context. Needs a current context. `options` chooses the
// stereo mode (view.m_iStereoMode is not used; quad-buffer draws mono),
// multisampling, scaled lines and hidden parts; `samples`, when given,
// receives the samples granted; `timing`, when given, the stage times.
ImageResult RenderToImage(CDensityScene& scene, const ViewState& view, int width, int height,
                          RgbImage* image, const PictureOptions& options = {},
                          int* samples = nullptr, PictureTiming* timing = nullptr);

}  // namespace vyr
