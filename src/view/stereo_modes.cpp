/*
 * Resolves stereo layout: which half-window an eye draws into in the side-by-side modes, and the
 * mode number for a headless name.
 */
#include "view/stereo_modes.h"

#include "view/camera.h"

namespace vyr {

EyeViewport SideBySideViewport(int mode, int eye, int width, int height) {
    const int leftWidth = width / 2;
    // Cross-eyed viewing looks at the right picture with the left eye.
    const bool onLeft = (eye == kEyeLeft) == (mode == kStereoWallEyed);
    EyeViewport v;
    v.x = onLeft ? 0 : leftWidth;
    v.width = onLeft ? leftWidth : width - leftWidth;
    v.height = height;
    return v;
}

std::optional<int> StereoModeFromName(std::string_view name) {
    struct Named {
        std::string_view name;
        int mode;
    };
    static constexpr Named kNames[] = {{"mono", kStereoMono},       {"anaglyph", kStereoAnaglyph},
                                       {"cross", kStereoCrossEyed}, {"wall", kStereoWallEyed},
                                       {"rows", kStereoRows},       {"columns", kStereoColumns}};
    for (const Named& n : kNames)
        if (n.name == name) return n.mode;
    return std::nullopt;
}

}  // namespace vyr
