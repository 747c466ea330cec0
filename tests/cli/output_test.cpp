// `vyr --output`: the picture drawn with no display and written as a BMP file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>

#include "bmp_picture.h"
#include "png_decode.h"
#include "run_program.h"

namespace vyr::test {
namespace {

const std::string kQuartz = Example("quartz_SiO2_rho_48x46x50.fou");

// Each case renders the tiny map and checks the file length and the BMP header fields at their
// fixed offsets. Rows of 24-bit pixels are padded to four bytes and follow a 54-byte header: 640 x
// 3 = 1920 bytes a row, x 480 = 921600, + 54 = 921654; 641 x 3 = 1923 pads to 1924, x 480 + 54 =
// 923574; 1 x 3 pads to 4, + 54 = 58.
TEST(Output, FileSizesAndHeaders) {
    struct Case {
        std::string size;
        int width, height;
        std::size_t fileBytes;
    };
    for (const Case& c :
         {Case{"", 640, 480, 921654}, Case{"641x480", 641, 480, 923574}, Case{"1x1", 1, 1, 58}}) {
        std::vector<std::string> options;
        // An empty size passes no --size at all, so the first case checks the default picture of
        // 640 x 480.
        if (!c.size.empty()) options = {"--size", c.size};
        const Bmp bmp = Render(options, Example("tiny_ijk_3x3x3.fou"));
        // ASSERT rather than EXPECT, so that the header reads below never run past the end of a
        // short file.
        ASSERT_EQ(bmp.bytes.size(), c.fileBytes) << c.size;
        EXPECT_EQ(bmp.bytes.substr(0, 2), "BM");
        // The field at 2 holds the file length. The field at 10 is the pixel data offset, 54 = a
        // 14-byte file header + a 40-byte info header. The field at 14 is that info header's size.
        // The fields at 26, 28 and 30 are one plane, 24 bits a pixel and no compression.
        EXPECT_EQ(U32(bmp.bytes, 2), c.fileBytes);
        EXPECT_EQ(U32(bmp.bytes, 10), 54u);
        EXPECT_EQ(U32(bmp.bytes, 14), 40u);
        EXPECT_EQ(bmp.width, c.width);
        EXPECT_EQ(bmp.height, c.height);
        EXPECT_EQ(U16(bmp.bytes, 26), 1);
        EXPECT_EQ(U16(bmp.bytes, 28), 24);
        EXPECT_EQ(U32(bmp.bytes, 30), 0u);
    }
}

TEST(Output, PictureShowsTheMapOnTheBlackBackground) {
    // Default options, so the picture is 640 wide and the corner pixel shows the black background.
    const Bmp bmp = Render({}, kQuartz);
    ASSERT_EQ(bmp.width, 640);
    EXPECT_EQ(bmp.At(0, 0), (std::array<int, 3>{0, 0, 0}));
    int green = 0;  // the first level's colour
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x)
            if (bmp.At(x, y) == std::array<int, 3>{0, 255, 0}) ++green;
    EXPECT_GT(green, 1000);
}

TEST(Output, WidePictureShowsMoreSidewaysAtTheSameScale) {
    // The extent factors follow the picture's shape: the middle 200 columns of
    // a 400 x 200 picture are the 200 x 200 picture (up to a few rounded pixels).
    const Bmp square = Render({"--size", "200x200", "--ortho"}, kQuartz);
    // The same height at twice the width. The square picture should reappear offset by (400 - 200)
    // / 2 = 100 columns.
    const Bmp wide = Render({"--size", "400x200", "--ortho"}, kQuartz);
    ASSERT_EQ(square.width, 200);
    ASSERT_EQ(wide.width, 400);
    int same = 0, drawn = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const auto a = square.At(x, y);
            if (a != std::array<int, 3>{0, 0, 0}) ++drawn;
            if (a == wide.At(x + 100, y)) ++same;
        }
    // Without enough drawn pixels, two black pictures would match trivially.
    EXPECT_GT(drawn, 2000);
    // 98% of 40000 is 39200, leaving 800 pixels for rounding differences.
    EXPECT_GT(same, 200 * 200 * 98 / 100);
}

TEST(Output, ViewOptionsChangeThePicture) {
    const Bmp plain = Render({"--size", "160x120"}, kQuartz);
    // A zero rotation and a zoom of 1 must give byte-identical files, so these values are the
    // defaults; each option below must change at least one byte.
    EXPECT_EQ(Render({"--size", "160x120", "--rotate", "0,0,0", "--zoom", "1"}, kQuartz).bytes,
              plain.bytes);
    EXPECT_NE(Render({"--size", "160x120", "--rotate", "30,0,0"}, kQuartz).bytes, plain.bytes);
    EXPECT_NE(Render({"--size", "160x120", "--zoom", "0.5"}, kQuartz).bytes, plain.bytes);
    EXPECT_NE(Render({"--size", "160x120", "--ortho"}, kQuartz).bytes, plain.bytes);
    EXPECT_NE(Render({"--size", "160x120", "--levels", "10,20,30"}, kQuartz).bytes, plain.bytes);
}

TEST(Output, PngHoldsTheSamePictureAsTheBmp) {
    TempDir dir;
    // The upper-case extension still yields a PNG, as the decode below requires.
    const std::string png = (dir / "picture.PNG").string();
    const ProgramRun run = RunVyr({"--output", png, "--size", "201x150", kQuartz});
    ASSERT_EQ(run.status, 0) << run.err;
    // A BMP of the same size, drawn separately, is the reference for every pixel.
    const Bmp bmp = Render({"--size", "201x150"}, kQuartz);
    const std::size_t pngBytes = std::filesystem::file_size(png);
    // The BMP is 201 x 3 = 603 padded to 604, x 150 + 54 = 90654 bytes, so the PNG must stay under
    // about 18131.
    EXPECT_LT(pngBytes * 5, bmp.bytes.size());
    const DecodedPng decoded = DecodePng(png);
    // The skip comes after the size check, so that check runs even without python3.
    if (!decoded.ran) GTEST_SKIP() << "python3 is not installed";
    ASSERT_TRUE(decoded.ok) << decoded.error;
    ASSERT_EQ(decoded.width, 201);
    ASSERT_EQ(decoded.height, 150);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 201; ++x) {
            // Decoded rows run top first, while Bmp::At counts y from the bottom, so row 149 - y
            // is read. For y = 0, x = 0 the offset is 149 x 201 x 3 = 89847.
            const std::size_t at = (static_cast<std::size_t>(149 - y) * 201 + x) * 3;
            // RGB is reversed into the BMP's BGR order. The uint8_t cast keeps bytes above 127
            // positive where char is signed.
            const std::array<int, 3> bgr = {static_cast<std::uint8_t>(decoded.rgb[at + 2]),
                                            static_cast<std::uint8_t>(decoded.rgb[at + 1]),
                                            static_cast<std::uint8_t>(decoded.rgb[at])};
            ASSERT_EQ(bgr, bmp.At(x, y)) << x << "," << y;
        }
}

// Pixels on the picture's outermost rows and columns that are not background.
int DrawnOnTheBorder(const Bmp& bmp) {
    int drawn = 0;
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x) {
            // Only the single outermost ring of pixels counts.
            const bool border = x == 0 || y == 0 || x == bmp.width - 1 || y == bmp.height - 1;
            if (border && bmp.At(x, y) != std::array<int, 3>{0, 0, 0}) ++drawn;
        }
    return drawn;
}

TEST(Output, CentreKeepsTheWholeMapBoxInTheNarrowPicture) {
    // The lidocaine/menthol cell (8.4 x 13.4 x 22.1 A, the GRD's box) is wider
    // than the default view: centred and scaled it fits at every rotation.
    const std::string map = Example("lidocaine_menthol_rho_31x49x80.grd");
    for (const char* rotate : {"0,0,0", "90,0,0", "30,60,10"}) {
        // Without --centre some pixel touches the edge, which shows the map really overflows this
        // view.
        EXPECT_GT(DrawnOnTheBorder(Render({"--size", "160x120", "--rotate", rotate}, map)), 0)
            << rotate;
        const Bmp centred = Render({"--size", "160x120", "--rotate", rotate, "--centre"}, map);
        EXPECT_EQ(DrawnOnTheBorder(centred), 0) << rotate;
        // The orthographic projection must fit as well.
        EXPECT_EQ(DrawnOnTheBorder(Render(
                      {"--size", "160x120", "--rotate", rotate, "--centre", "--ortho"}, map)),
                  0)
            << rotate;
        // Still the map, not an empty picture.
        int drawn = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x) drawn += centred.At(x, y) != std::array<int, 3>{0, 0, 0};
        // An empty picture would also pass the border checks above, so a minimum of drawn pixels
        // is required.
        EXPECT_GT(drawn, 500) << rotate;
    }
}

TEST(Output, FailuresWriteNothing) {
    TempDir dir;
    const std::string path = (dir / "keep.bmp").string();
    // A known old content shows whether a failed run touched the file.
    std::ofstream(path) << "old picture";
    // A missing map exits with status 2 before anything is written.
    const ProgramRun missing = RunVyr({"--output", path, (dir / "none.fou").string()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(ReadWholeFile(path), "old picture");

    // The parent folder does not exist, so opening the output fails.
    const std::string unwritable = (dir / "no folder" / "p.bmp").string();
    const ProgramRun run = RunVyr({"--output", unwritable, Example("tiny_ijk_3x3x3.fou")});
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, testing::StartsWith("vyr: " + unwritable));
    // The failed write must not create the missing folder.
    EXPECT_FALSE(std::filesystem::exists(dir / "no folder"));
}

TEST(Output, TimingPrintsEveryStageAsOneJsonObject) {
    // Values are times of this machine: only their presence and sign are checked.
    const std::vector<std::string> stages = {"read", "derive", "contours", "upload",
                                             "draw", "write",  "total"};
    struct Case {
        std::vector<std::string> extra;
        bool rest, moving;
    };
    // Plain timing, then --frames adding frame_rest_ms, then --moving adding frame_moving_ms as
    // well.
    for (const Case& c : {Case{{}, false, false}, Case{{"--frames", "3"}, true, false},
                          Case{{"--frames", "3", "--moving"}, true, true}}) {
        TempDir dir;
        std::vector<std::string> args = {"--output", (dir / "p.png").string(), "--timing"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        args.push_back(kQuartz);
        const ProgramRun run = RunVyr(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(std::filesystem::exists(dir / "p.png"));
        // The whole of standard error must parse as one JSON object, so any other text there fails
        // the test.
        const nlohmann::json j = nlohmann::json::parse(run.err);
        for (const std::string& key : stages) {
            ASSERT_TRUE(j.contains(key)) << key << " in " << run.err;
            EXPECT_GE(j[key].get<double>(), 0.0) << key;
        }
        EXPECT_EQ(j.contains("frame_rest_ms"), c.rest) << run.err;
        EXPECT_EQ(j.contains("frame_moving_ms"), c.moving) << run.err;
        // With the seven stages the key counts are 7, 8 and 9; any extra key fails.
        EXPECT_EQ(j.size(), stages.size() + c.rest + c.moving) << run.err;
    }
}

TEST(Output, TimingOptionsNeedTheirPartners) {
    TempDir dir;
    const std::string out = (dir / "p.png").string();
    // Each call either lacks the option's partner, gives --frames a zero or a non-number, or
    // combines timing with a mode other than --output.
    const std::vector<std::vector<std::string>> calls = {
        {"--output", out, "--frames", "3"},
        {"--output", out, "--timing", "--moving"},
        {"--output", out, "--timing", "--frames", "0"},
        {"--output", out, "--timing", "--frames", "x"},
        {"--pov", (dir / "p.pov").string(), "--timing"},
        {"--info", "--timing", "--frames", "3"},
    };
    for (std::vector<std::string> args : calls) {
        args.push_back(kQuartz);
        const ProgramRun run = RunVyr(args);
        // args[2] is printed to tell the failing call apart in the message.
        EXPECT_EQ(run.status, 2) << args[2];
        // A refused call must not create the output file.
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

}  // namespace
}  // namespace vyr::test
