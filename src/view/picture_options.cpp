/*
 * Turns picture sizes into drawing parameters: a line-width factor relative to a reference window,
 * and sphere tessellation from a sphere's projected radius.
 */
#include "view/picture_options.h"

#include <algorithm>
#include <cmath>

#include "view/camera.h"

namespace vyr {

float LineScaleFor(int width, int height, int refWidth, int refHeight) {
    const int ref = std::min(refWidth, refHeight);
    if (ref <= 0) return 1.0f;
    // Example: 1280 x 960 against 640 x 480 gives 960 / 480 = 2; a reference side of 0 or less
    // gives 1.
    return static_cast<float>(std::min(width, height)) / static_cast<float>(ref);
}

int SphereSlicesFor(float radiusPixels) {
    constexpr int kFewest = 8, kMost = 128;
    constexpr double kPi = 3.14159265358979323846;
    for (int n = kFewest; n < kMost; ++n)
        if (radiusPixels * (1.0 - std::cos(kPi / n)) <= 0.25) return n;
    return kMost;
}

float SphereRadiusPixels(float radius, int width, int height, float zoom, bool perspective) {
    // The shorter side spans twice the focal half-extent.
    const float pixelsPerUnit =
        static_cast<float>(std::min(width, height)) / (2.0f * kFocalHalfExtent) * zoom;
    // In perspective a sphere at the near plane looks larger by eye distance over its distance
    // from the eye.
    const float nearest = perspective ? kEyeDistance / (kEyeDistance - kNearZ) : 1.0f;
    return radius * pixelsPerUnit * nearest;
}

}  // namespace vyr
