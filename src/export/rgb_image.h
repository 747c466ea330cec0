#pragma once
// A drawn picture in memory, as read back from OpenGL.
#include <cstdint>
#include <string>
#include <vector>

namespace vyr {

struct RgbImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // rows bottom-up, 3 bytes per pixel (R, G, B)
    std::string overflow;           // the contour store's overflow message of this drawing, if any
};

}  // namespace vyr
