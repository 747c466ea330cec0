// The PNG writer, checked by decoding with an independent implementation.
#include <gtest/gtest.h>

#include <random>

#include "export/png_format.h"
#include "png_decode.h"

namespace vyr::test {
namespace {

// Pictures of kinds that exercise literals, long runs, matches across rows
// and every filter: noise, one colour, a gradient and a few drawn lines.
std::vector<std::uint8_t> Picture(int kind, int width, int height) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    std::mt19937 random(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                std::uint8_t v = 0;
                if (kind == 0) v = static_cast<std::uint8_t>(random());
                if (kind == 1) v = c == 1 ? 200 : 17;
                if (kind == 2) v = static_cast<std::uint8_t>(x * 3 + y * 5 + c * 40);
                if (kind == 3) v = (x == y || x == width / 2 || (y % 7 == 0 && c == 2)) ? 255 : 0;
                rgb[(static_cast<std::size_t>(y) * width + x) * 3 + c] = v;
            }
    return rgb;
}

TEST(Png, DecodesToTheSamePixels) {
    TempDir dir;
    struct Size {
        int w, h;
    };
    for (const Size s : {Size{1, 1}, Size{3, 2}, Size{97, 61}, Size{300, 200}}) {
        for (int kind = 0; kind < 4; ++kind) {
            const std::vector<std::uint8_t> rgb = Picture(kind, s.w, s.h);
            const std::vector<std::uint8_t> png = vyr::EncodePng(s.w, s.h, rgb.data());
            const std::filesystem::path path = dir / "t.png";
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));
            const DecodedPng decoded = DecodePng(path);
            if (!decoded.ran) GTEST_SKIP() << "python3 is not installed";
            ASSERT_TRUE(decoded.ok)
                << decoded.error << " kind " << kind << " " << s.w << "x" << s.h;
            ASSERT_EQ(decoded.width, s.w);
            ASSERT_EQ(decoded.height, s.h);
            // Our rows are bottom-up, PNG's top-down.
            std::string expected;
            for (int y = s.h - 1; y >= 0; --y)
                expected.append(reinterpret_cast<const char*>(rgb.data()) + y * s.w * 3, s.w * 3);
            EXPECT_EQ(decoded.rgb, expected) << "kind " << kind << " " << s.w << "x" << s.h;
            if (kind == 1 && s.w == 300) {
                EXPECT_LT(png.size(), 2000u);  // one colour packs well
            }
        }
    }
}

}  // namespace
}  // namespace vyr::test
