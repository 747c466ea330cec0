#pragma once
// The stereo modes of the view and where each eye goes in the side-by-side
// modes. Plain numbers, usable without a context.
#include <optional>
#include <string_view>

namespace vyr {

constexpr int kStereoMono = 0;
constexpr int kStereoQuadBuffer = 1;
constexpr int kStereoRows = 2;       // row-interlaced
constexpr int kStereoColumns = 3;    // column-interlaced
constexpr int kStereoAnaglyph = 4;   // left eye red, right eye green and blue
constexpr int kStereoCrossEyed = 5;  // side by side, right eye on the left
constexpr int kStereoWallEyed = 6;   // side by side, left eye on the left
constexpr int kStereoModeCount = 7;

inline bool IsSideBySide(int mode) {
    return mode == kStereoCrossEyed || mode == kStereoWallEyed;
}

// A viewport in window pixels, origin bottom left.
struct EyeViewport {
    int x = 0, y = 0, width = 0, height = 0;
};

// The half of a width x height view that an eye (kEyeLeft or kEyeRight) of a
// side-by-side mode draws into: the left half is width / 2 wide, the right
// half the rest.
EyeViewport SideBySideViewport(int mode, int eye, int width, int height);

// The headless names: "mono", "anaglyph", "cross", "wall", "rows", "columns".
std::optional<int> StereoModeFromName(std::string_view name);

}  // namespace vyr
