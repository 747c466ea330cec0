#pragma once
// PNG files of 24-bit pictures (8-bit RGB, no interlace), encoded by libpng.
#include <cstdint>
#include <string>
#include <vector>

namespace vyr {

// The whole file from RGB pixels (3 bytes each, rows bottom-up, no padding).
// width and height must be at least 1. On failure returns an empty vector and
// sets *error to libpng's message.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::uint8_t* rgbBottomUp,
                                    std::string* error = nullptr);

}  // namespace vyr
