#pragma once
// How a picture export is drawn beyond the view state: its stereo mode, its
// multisampling, and whether line widths and sphere detail follow its size.
// Plain numbers, usable without a context.

namespace vyr {

// The parts of the scene a picture can leave out (bits of PictureOptions::hidden).
enum HiddenPart : unsigned {
    kHideCell = 1u << 0,
    kHideFrame = 1u << 1,  // the 2D maps' frames
    kHideAtoms = 1u << 2,
    kHideBonds = 1u << 3,
    kHide2D = 1u << 4,        // the 2D maps' contours
    kHideContours = 1u << 5,  // the 3D contours
};

// The sides of a picture export, in pixels, in the window and on the command line.
inline constexpr int kMinImageSide = 1;
inline constexpr int kMaxImageSide = 5000;

struct PictureOptions {
    int stereoMode = 0;  // as the view's; quad-buffer draws mono
    int samples = 1;     // multisampling asked for; the context may grant fewer
    // Line widths and sphere detail follow the picture's size, measured
    // against a window of referenceWidth x referenceHeight.
    bool scaled = false;
    int referenceWidth = 640, referenceHeight = 480;
    unsigned hidden = 0;  // HiddenPart bits
};

// Factor on line widths (and other pixel sizes) that makes a width x height
// picture look like a refWidth x refHeight window: the scene's scale follows
// the shorter side, so this is the ratio of the shorter sides.
float LineScaleFor(int width, int height, int refWidth, int refHeight);

// Slices (and stacks) of a sphere whose outline is radiusPixels across at
// most: the fewest, from 8 to 128, whose polygon stays within a quarter pixel
// of the circle.
int SphereSlicesFor(float radiusPixels);

// The largest on-screen radius in pixels of a sphere of `radius` scene units
// in a width x height picture at `zoom` (perspective: at the near plane).
float SphereRadiusPixels(float radius, int width, int height, float zoom, bool perspective);

}  // namespace vyr
