#pragma once
// 24-bit BMP files: a 14-byte file header, a 40-byte information header and
// the pixel rows, bottom row first, blue-green-red, each row padded with zero
// bytes to a multiple of four.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/result.h"

namespace vyr {

constexpr int kBmpHeaderBytes = 54;

// Bytes of one stored pixel row: ((24 * width + 31) / 32) * 4.
std::size_t BmpRowBytes(int width);
// 54 + rowBytes * height.
std::size_t BmpFileSize(int width, int height);

// The 54 header bytes of a width x height picture.
void EncodeBmpHeaders(int width, int height, std::uint8_t out[kBmpHeaderBytes]);

// The whole file in memory from RGB pixels (3 bytes each, rows bottom-up,
// no padding). width and height must be at least 1.
std::vector<std::uint8_t> EncodeBmp(int width, int height, const std::uint8_t* rgbBottomUp);

// Writes the file through a temporary file beside it, renamed into place only
// once complete, so a failed write leaves no half-written file. Fails with
// "PATH: cause".
Result WriteBmpFile(const std::string& path, int width, int height,
                    const std::uint8_t* rgbBottomUp);

}  // namespace vyr
