/*
 * Builds 24-bit BMP files in memory and hands them to WriteFileAtomically. EncodeBmp sizes a
 * zeroed vector with BmpFileSize, fills the 54 header bytes through EncodeBmpHeaders, then copies
 * each unpadded RGB row into its padded stored row, swapping red and blue. WriteBmpFile rejects a
 * zero or negative size before any encoding.
 */
#include "export/bmp_format.h"

#include <cstring>
#include <string_view>

#include "export/atomic_file.h"

namespace vyr {

namespace {

// Little-endian: the low byte goes first.
void Put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::uint8_t* p, std::uint32_t v) {
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

}  // namespace

// Bits per row rounded up to a multiple of 32, then turned into bytes; width 5 gives (120 + 31) /
// 32 = 4 words, so 16 bytes: 15 of pixels and 1 of padding.
std::size_t BmpRowBytes(int width) {
    return ((24 * static_cast<std::size_t>(width) + 31) / 32) * 4;
}

std::size_t BmpFileSize(int width, int height) {
    return kBmpHeaderBytes + BmpRowBytes(width) * static_cast<std::size_t>(height);
}

void EncodeBmpHeaders(int width, int height, std::uint8_t out[kBmpHeaderBytes]) {
    std::memset(out, 0, kBmpHeaderBytes);
    out[0] = 'B';
    out[1] = 'M';
    // Offset 2 holds the whole file size, offset 10 where the pixels start (right after the 54
    // header bytes), and offset 14 the 40-byte size of the information header.
    Put32(out + 2, static_cast<std::uint32_t>(BmpFileSize(width, height)));
    Put32(out + 10, kBmpHeaderBytes);
    Put32(out + 14, 40);
    Put32(out + 18, static_cast<std::uint32_t>(width));
    // A positive height marks the rows as stored bottom row first, matching the input order.
    Put32(out + 22, static_cast<std::uint32_t>(height));
    Put16(out + 26, 1);
    Put16(out + 28, 24);
    // compression, image size, resolutions and colour counts stay 0
}

std::vector<std::uint8_t> EncodeBmp(int width, int height, const std::uint8_t* rgbBottomUp) {
    // The vector starts zeroed, so the row padding is never written explicitly.
    std::vector<std::uint8_t> file(BmpFileSize(width, height), 0);
    EncodeBmpHeaders(width, height, file.data());
    const std::size_t rowBytes = BmpRowBytes(width);
    for (int y = 0; y < height; ++y) {
        // Source rows have a stride of width * 3 bytes and destination rows a stride of rowBytes;
        // row y keeps its place because both run bottom-up.
        const std::uint8_t* src = rgbBottomUp + std::size_t(y) * width * 3;
        std::uint8_t* dst = file.data() + kBmpHeaderBytes + std::size_t(y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            // BMP stores blue, green, red, so bytes 0 and 2 of each pixel trade places.
            dst[3 * x + 0] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x + 0];
        }
    }
    return file;
}

Result WriteBmpFile(const std::string& path, int width, int height,
                    const std::uint8_t* rgbBottomUp) {
    // EncodeBmp requires both sizes to be at least 1.
    if (width < 1 || height < 1)
        return Result::Failure(path + ": empty picture (" + std::to_string(width) + " x " +
                               std::to_string(height) + " pixels)");
    const std::vector<std::uint8_t> file = EncodeBmp(width, height, rgbBottomUp);
    return WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
}

}  // namespace vyr
