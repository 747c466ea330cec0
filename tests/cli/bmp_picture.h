#pragma once
// Pictures written by `vyr --output` as BMP files, read back pixel by pixel.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "run_program.h"

namespace vyr::test {

inline std::uint32_t U32(const std::string& b, std::size_t at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
           static_cast<std::uint8_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}
inline std::uint16_t U16(const std::string& b, std::size_t at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8;
}

struct Bmp {
    int width = 0, height = 0;
    std::string bytes;
    std::size_t Row() const { return ((24 * width + 31) / 32) * 4; }
    // Blue, green, red of pixel (x, y), y counted from the bottom.
    std::array<int, 3> At(int x, int y) const {
        const std::size_t at = 54 + y * Row() + 3 * x;
        return {static_cast<std::uint8_t>(bytes[at]), static_cast<std::uint8_t>(bytes[at + 1]),
                static_cast<std::uint8_t>(bytes[at + 2])};
    }
};

// Draws `map` with `options` (which may name a first map before it).
inline Bmp Render(const std::vector<std::string>& options, const std::string& map) {
    TempDir dir;
    const std::string path = (dir / "picture.bmp").string();
    std::vector<std::string> args{"--output", path};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(map);
    const ProgramRun run = RunVyr(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    Bmp bmp;
    bmp.bytes = ReadWholeFile(path);
    if (bmp.bytes.size() >= 54) {
        bmp.width = static_cast<int>(U32(bmp.bytes, 18));
        bmp.height = static_cast<int>(U32(bmp.bytes, 22));
    }
    return bmp;
}

}  // namespace vyr::test
