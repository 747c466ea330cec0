#pragma once
// PNG files of 24-bit pictures: 8-bit RGB, no interlace, each row filtered
// with the PNG filter (None, Sub or Up) that suits it best, compressed with deflate (LZ77 and
// the fixed Huffman codes) in a zlib stream.
#include <cstdint>
#include <vector>

namespace vyr::cli {

// The whole file from RGB pixels (3 bytes each, rows bottom-up, no padding).
// width and height must be at least 1.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::uint8_t* rgbBottomUp);

// zlib stream (RFC 1950) of `data`, deflated with the fixed Huffman codes.
std::vector<std::uint8_t> ZlibCompress(const std::vector<std::uint8_t>& data);

}  // namespace vyr::cli
