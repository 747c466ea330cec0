/*
 * Tests of the 24-bit BMP encoder: row and file sizes, the 54-byte header field by field, pixel
 * byte order and row order, and writing to disk with one success and two failures.
 */
#include "export/bmp_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vyr {
namespace {

std::uint32_t Get32(const std::vector<std::uint8_t>& f, int at) {
    // The top byte is widened before the shift by 24, so a value of 128 or more does not overflow
    // int.
    return f[at] | f[at + 1] << 8 | f[at + 2] << 16 | std::uint32_t(f[at + 3]) << 24;
}
int Get16(const std::vector<std::uint8_t>& f, int at) {
    return f[at] | f[at + 1] << 8;
}

TEST(Bmp, SizesAndRowPadding) {
    struct Case {
        // Each row takes 3 bytes per pixel rounded up to a multiple of 4, and the file is 54
        // header bytes plus h rows: 641 pixels give 1923 bytes, padded to 1924, and 54 + 1924 *
        // 480 = 923574.
        int w, h;
        std::size_t row, file;
    } cases[] = {{640, 480, 1920, 921654},
                 {641, 480, 1924, 923574},
                 {1, 1, 4, 58},
                 {2, 3, 8, 78},
                 {5000, 5000, 15000, 75000054}};
    for (const Case& c : cases) {
        EXPECT_EQ(BmpRowBytes(c.w), c.row) << c.w;
        EXPECT_EQ(BmpFileSize(c.w, c.h), c.file) << c.w;
    }
}

TEST(Bmp, HeadersFieldByField) {
    const std::vector<std::uint8_t> rgb(641 * 480 * 3, 7);
    const std::vector<std::uint8_t> f = EncodeBmp(641, 480, rgb.data());
    ASSERT_EQ(f.size(), 923574u);
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[1], 'M');
    EXPECT_EQ(Get32(f, 2), 923574u);
    EXPECT_EQ(Get32(f, 6), 0u);  // both reserved words
    // Offset of the pixel data, right after the 14-byte file header and the 40-byte info header
    // checked next.
    EXPECT_EQ(Get32(f, 10), 54u);
    EXPECT_EQ(Get32(f, 14), 40u);
    EXPECT_EQ(Get32(f, 18), 641u);
    EXPECT_EQ(Get32(f, 22), 480u);
    EXPECT_EQ(Get16(f, 26), 1);
    // One plane and 24 bits per pixel; the six fields through offset 53, compression included, are
    // all zero.
    EXPECT_EQ(Get16(f, 28), 24);
    for (int at = 30; at < 54; at += 4) EXPECT_EQ(Get32(f, at), 0u) << at;
    // Row padding: one zero byte after 1923 pixel bytes of every row.
    for (int y : {0, 479}) {
        EXPECT_EQ(f[54 + y * 1924 + 1922], 7);
        EXPECT_EQ(f[54 + y * 1924 + 1923], 0);
    }
}

TEST(Bmp, PixelsBlueGreenRedBottomRowFirst) {
    // 2 x 2: bottom row red, green; top row blue, white.
    const std::uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    const std::vector<std::uint8_t> f = EncodeBmp(2, 2, rgb);
    ASSERT_EQ(f.size(), 54u + 2 * 8);
    // The first two input pixels make the first stored row, the bottom one, each stored as blue,
    // green, red, and followed by two padding zeros to reach 8 bytes.
    const std::uint8_t rows[16] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(f[54 + i], rows[i]) << i;
}

TEST(Bmp, WriteFileRoundTripAndFailure) {
    const auto dir = std::filesystem::temp_directory_path() / "vyr_bmp_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "one.bmp").string();
    const std::uint8_t pixel[3] = {10, 20, 30};
    ASSERT_EQ(WriteBmpFile(path, 1, 1, pixel).error, "");
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> f{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(f.size(), 58u);
    // The blue value 30 comes first and the red 10 last, then one padding byte, since 3 pixel
    // bytes round up to 4.
    EXPECT_EQ(f[54], 30);
    EXPECT_EQ(f[56], 10);
    EXPECT_EQ(f[57], 0);

    const std::string bad = (dir / "missing" / "x.bmp").string();
    const std::string error = WriteBmpFile(bad, 1, 1, pixel).error;
    EXPECT_NE(error.find(bad), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(bad));
    // A width of zero is rejected with an error.
    EXPECT_NE(WriteBmpFile(path, 0, 4, pixel).error, "");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vyr
