#pragma once
// Writing a drawn picture: PNG when the name ends in ".png" (any case), else a
// 24-bit BMP. The file replaces an existing one only once it is complete.
#include <string>

#include "export/rgb_image.h"
#include "model/result.h"

namespace vyr {

bool IsPngPath(const std::string& path);

// Fails with "PATH: cause".
Result WritePictureFile(const std::string& path, const RgbImage& image);

}  // namespace vyr
