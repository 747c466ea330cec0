// Value parsing of the headless options and the JSON number format.
#include "cli/options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cli/json_out.h"

namespace vyr::cli {
namespace {

// A triple is exactly three comma-separated numbers with no blanks, each finite and within the
// float range. 1e39 is refused because it exceeds the largest float, about 3.4e38.
TEST(Options, Triples) {
    EXPECT_EQ(ParseTriple("1,2,3"), (Triple{1, 2, 3}));
    EXPECT_EQ(ParseTriple("-0.5,+2e3,1E-2"), (Triple{-0.5f, 2000, 0.01f}));
    for (const char* bad : {"", "1,2", "1,2,3,4", "1,,3", "1, 2,3", "a,b,c", "1,2,nan", "1,2,inf",
                            "1,2,1e39", "1,2,3 "})
        EXPECT_FALSE(ParseTriple(bad).has_value()) << bad;
}

// A sigma entry leaves 0 in the returned triple and stores its multiple in sigmas. A plain number
// leaves that sigma slot empty.
TEST(Options, LevelTriplesTakeNumbersAndSigmas) {
    SigmaTriple sigmas;
    EXPECT_EQ(ParseLevelTriple("1,2,3", &sigmas), (Triple{1, 2, 3}));
    EXPECT_EQ(sigmas, (SigmaTriple{}));
    EXPECT_EQ(ParseLevelTriple("1.5s,-0.5,-3\xCF\x83", &sigmas), (Triple{0, -0.5f, 0}));
    EXPECT_EQ(sigmas, (SigmaTriple{1.5, std::nullopt, -3}));
    // 1e39s is accepted here because the sigma multiple is a double. The info test shows it
    // refused only once the map's mean and sigma are known.
    EXPECT_EQ(ParseLevelTriple("1.5 s,+2s,1e39s", &sigmas), (Triple{0, 0, 0}));
    EXPECT_EQ(sigmas, (SigmaTriple{1.5, 2, 1e39}));
    // The plain numbers keep their rules: no blanks, finite, within the float range.
    for (const char* bad : {"1,2", "1s,2s", "1,2,3s,4", "1, 2,3", "1,2,1e39", "1,2,nan", "1,2,nans",
                            "1,2,3x", "s,1,2", "1,2,3 "})
        EXPECT_FALSE(ParseLevelTriple(bad, &sigmas).has_value()) << bad;
}

// A size is two integers joined by "x" or "X", each from 1 to 5000.
TEST(Options, Sizes) {
    int w = 0, h = 0;
    EXPECT_TRUE(ParseSize("1x1", &w, &h));
    EXPECT_EQ(w, 1);
    EXPECT_TRUE(ParseSize("5000X5000", &w, &h));
    EXPECT_EQ(h, 5000);
    // Both outputs are set to 7 so that any write by a failing parse would show.
    w = h = 7;
    for (const char* bad : {"0x1", "1x0", "5001x1", "-1x5", "10", "10x", "x10", "1.5x2", "10x10x"})
        EXPECT_FALSE(ParseSize(bad, &w, &h)) << bad;
    EXPECT_EQ(w, 7);  // unchanged after a failure
}

// A map value is a signed number, optionally followed by "s" or the Greek sigma with at most one
// blank between. The sigma flag tells the two forms apart.
TEST(Options, MapValuesAsNumbersOrSigmas) {
    struct Case {
        const char* text;
        double value;
        bool sigma;
    } good[] = {{"3s", 3, true},       {"-1.5\u03c3", -1.5, true}, {"2 s", 2, true},
                {"0.25", 0.25, false}, {"+4e-1", 0.4, false},      {"-7", -7, false},
                {" 3s ", 3, true}};  // blanks around a sigma text, as in the level dialogs
    for (const Case& t : good) {
        const std::optional<MapValueText> v = ParseMapValue(t.text);
        ASSERT_TRUE(v.has_value()) << t.text;
        EXPECT_FLOAT_EQ(v->value, t.value) << t.text;
        EXPECT_EQ(v->sigma, t.sigma) << t.text;
    }
    // A bare suffix, a doubled suffix, a foreign letter, non-finite text and a comma are all
    // refused.
    for (const char* bad : {"", "s", "\u03c3", "3ss", "3 x", "nan", "inf s", "3,5s"})
        EXPECT_FALSE(ParseMapValue(bad).has_value()) << bad;
}

// A call is headless if any headless option appears before "--". "-s" and "--povray" do not count,
// and "--povray" is not read as "--pov".
TEST(Options, HeadlessCallsAreRecognisedBeforeTheDoubleDash) {
    EXPECT_TRUE(IsHeadlessCall({"a.fou", "--find-peaks"}));
    EXPECT_TRUE(IsHeadlessCall({"--info", "a.fou"}));
    EXPECT_TRUE(IsHeadlessCall({"--output=x.bmp", "a.fou"}));
    EXPECT_TRUE(IsHeadlessCall({"a.fou", "--pov", "x.pov"}));
    EXPECT_TRUE(IsHeadlessCall({"-h"}));
    EXPECT_FALSE(IsHeadlessCall({"-s", "a.fou"}));
    // After "--", "--info" is a file name, not an option.
    EXPECT_FALSE(IsHeadlessCall({"--", "--info"}));
    EXPECT_FALSE(IsHeadlessCall({"--povray"}));
}

// --peak may repeat, may follow the file name, and may take the "=" form.
TEST(Options, PeaksRepeatAndDefaultsHold) {
    const ParsedOptions p =
        ParseHeadlessOptions({"--peaks", "p.dat", "--peak", "1,2,3", "a.fou", "--peak=-4,5,6"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.mode, HeadlessMode::kPeaks);
    EXPECT_EQ(p.options.files, std::vector<std::string>{"a.fou"});
    ASSERT_EQ(p.options.peaks.size(), 2u);
    EXPECT_EQ(p.options.peaks[1], (Triple{-4, 5, 6}));

    // Without size, zoom or view options, the image is 640x480 at zoom 1, in perspective, with no
    // rotation.
    const ParsedOptions o = ParseHeadlessOptions({"--output", "x.bmp", "a.fou", "b.grd"});
    ASSERT_TRUE(o.ok) << o.error;
    EXPECT_EQ(o.options.width, 640);
    EXPECT_EQ(o.options.heightPx, 480);
    EXPECT_EQ(o.options.zoom, 1.0f);
    EXPECT_FALSE(o.options.ortho);
    EXPECT_FALSE(o.options.rotate.has_value());
}

// DumpJson prints each double with up to 9 significant digits, e.g. 0.1f as 0.100000001. It writes
// NaN and both infinities as null, and replaces the invalid byte 0xff with U+FFFD (bytes ef bf
// bd).
TEST(JsonOut, FloatsReadBackToTheSameFloat) {
    nlohmann::ordered_json j;
    j["a"] = static_cast<double>(0.1f);
    j["b"] = static_cast<double>(1.0f);
    j["c"] = static_cast<double>(1e-5f);
    j["d"] = std::numeric_limits<double>::quiet_NaN();
    j["e"] = -std::numeric_limits<double>::infinity();
    j["n"] = 70;
    j["s"] = "a \"b\"\n\xff";
    j["v"] = nlohmann::ordered_json::array({static_cast<double>(0.807723f), 3});
    EXPECT_EQ(DumpJson(j),
              "{\"a\": 0.100000001, \"b\": 1, \"c\": 9.99999975e-06, \"d\": null, \"e\": null, "
              "\"n\": 70, \"s\": \"a \\\"b\\\"\\n\xef\xbf\xbd\", \"v\": [0.807722986, 3]}");
    // Every float survives the text exactly.
    for (float f : {0.807723f, -0.0148375f, 47.1488f, 3.4028235e38f, 1.17549435e-38f}) {
        // The round trip includes the largest float and the smallest normal float.
        nlohmann::ordered_json one = static_cast<double>(f);
        EXPECT_EQ(std::stof(DumpJson(one)), f);
    }
}

}  // namespace
}  // namespace vyr::cli
