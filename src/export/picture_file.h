#pragma once
// Writing a drawn picture: PNG when the name ends in ".png" (any case), else a
// 24-bit BMP. The file replaces an existing one only once it is complete.
#include <string>

#include "export/rgb_image.h"

namespace vyr {

bool IsPngPath(const std::string& path);

// Returns "" on success, else "PATH: cause".
std::string WritePictureFile(const std::string& path, const RgbImage& image);

}  // namespace vyr
