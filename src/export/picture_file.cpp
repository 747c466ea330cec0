/*
 * Writes a drawn RgbImage, choosing PNG or BMP by the file name's ending. The pixel buffer must
 * hold exactly width * height * 3 bytes before either encoder reads it; PNG bytes are encoded in
 * memory and then written atomically.
 */
#include "export/picture_file.h"

#include <cctype>
#include <string_view>

#include "export/atomic_file.h"
#include "export/bmp_format.h"
#include "export/png_format.h"

namespace vyr {

bool IsPngPath(const std::string& path) {
    // Names under four characters cannot end in ".png"; "a.PNG" is lowered to ".png" and matches.
    if (path.size() < 4) return false;
    std::string ending = path.substr(path.size() - 4);
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ending == ".png";
}

Result WritePictureFile(const std::string& path, const RgbImage& image) {
    // Computed in size_t so a large width times height does not overflow int.
    const std::size_t bytes = static_cast<std::size_t>(image.width) * image.height * 3;
    if (image.width < 1 || image.height < 1 || image.rgb.size() != bytes)
        return Result::Failure(path + ": the drawn picture is incomplete");
    if (!IsPngPath(path)) return WriteBmpFile(path, image.width, image.height, image.rgb.data());
    std::string error;
    const std::vector<std::uint8_t> png =
        EncodePng(image.width, image.height, image.rgb.data(), &error);
    // An empty vector is how EncodePng reports failure, with libpng's message in error.
    if (png.empty()) return Result::Failure(path + ": " + error);
    return WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

}  // namespace vyr
