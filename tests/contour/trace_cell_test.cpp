#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "contour/tracer.h"

namespace vyr {
namespace {

constexpr float kA = 3, kB = 7;  // c0 of the test cell, so corners are (3,7) (4,7) (4,8) (3,8)
const PlanePoint kCorners[4] = {{kA, kB}, {kA + 1, kB}, {kA + 1, kB + 1}, {kA, kB + 1}};

struct Seg {
    float u0, v0, u1, v1;
};

std::vector<Seg> Trace(double d0, double d1, double d2, double d3, double level) {
    const double d[4] = {d0, d1, d2, d3};
    PlanePoint seg[2][2];
    const int n = TraceCell(kCorners, d, level, seg);
    std::vector<Seg> out;
    for (int s = 0; s < n; ++s) out.push_back({seg[s][0].u, seg[s][0].v, seg[s][1].u, seg[s][1].v});
    return out;
}

void ExpectSegments(const std::vector<Seg>& got, const std::vector<Seg>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t s = 0; s < want.size(); ++s) {
        EXPECT_EQ(got[s].u0, want[s].u0) << "segment " << s;
        EXPECT_EQ(got[s].v0, want[s].v0) << "segment " << s;
        EXPECT_EQ(got[s].u1, want[s].u1) << "segment " << s;
        EXPECT_EQ(got[s].v1, want[s].v1) << "segment " << s;
    }
}

// Every case with corners 0 (below) and 1 (above) at level 0.5: each crossing
// is the middle of its edge. Midpoints of edges 0..3 in the cell at (3, 7):
const float kMid[4][2] = {{3.5f, 7}, {4, 7.5f}, {3.5f, 8}, {3, 7.5f}};

TEST(TraceCell, CaseTableAtMidpoints) {
    const struct {
        int index;
        std::vector<std::pair<int, int>> edges;
    } cases[] = {
        {0, {}},        {1, {{0, 3}}},         {2, {{0, 1}}},          {3, {{3, 1}}},
        {4, {{1, 2}}},  {5, {{0, 3}, {1, 2}}}, {6, {{0, 2}}},          {7, {{3, 2}}},
        {8, {{3, 2}}},  {9, {{0, 2}}},         {10, {{0, 1}, {2, 3}}}, {11, {{1, 2}}},
        {12, {{1, 3}}}, {13, {{0, 1}}},        {14, {{0, 3}}},         {15, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        double d[4];
        for (int b = 0; b < 4; ++b) d[b] = (c.index >> b & 1) ? 0.0 : 1.0;
        std::vector<Seg> want;
        for (auto [e0, e1] : c.edges)
            want.push_back({kMid[e0][0], kMid[e0][1], kMid[e1][0], kMid[e1][1]});
        ExpectSegments(Trace(d[0], d[1], d[2], d[3], 0.5), want);
    }
}

TEST(TraceCell, SaddlesCutOffEachLowCorner) {
    // Case 5: c0 and c2 below.
    ExpectSegments(Trace(0, 1, 0, 1, 0.5), {{3.5f, 7, 3, 7.5f}, {4, 7.5f, 3.5f, 8}});
    // Case 10: c1 and c3 below.
    ExpectSegments(Trace(1, 0, 1, 0, 0.5), {{3.5f, 7, 4, 7.5f}, {3.5f, 8, 3, 7.5f}});
}

TEST(TraceCell, ValueEqualToLevelIsNotBelow) {
    EXPECT_TRUE(Trace(1, 1, 1, 1, 1).empty());
    EXPECT_TRUE(Trace(1, 2, 2, 2, 1).empty());
    // (0, 1, 1, 1) at 1 is case 1; its crossings sit on the corners at the level:
    // edge 0 (c0 -> c1) ends at B = c1, edge 3 (c3 -> c0) starts at A = c3.
    ExpectSegments(Trace(0, 1, 1, 1, 1), {{4, 7, 3, 8}});
}

TEST(TraceCell, NotANumberCountsAsBelow) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // (NaN, 1, 1, 1) is case 1. Edge 0 from NaN to 1 at level 0.5 passes no test
    // and interpolates to NaN; edge 3 (1 -> NaN) likewise.
    const auto s = Trace(nan, 1, 1, 1, 0.5);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_TRUE(std::isnan(s[0].u0));
    EXPECT_TRUE(Trace(nan, nan, nan, nan, 0.5).empty());  // case 15
    EXPECT_EQ(Trace(nan, 0, 0, 0, 0.5).size(), 0u);       // all below
    // A NaN corner below with the other corners exactly at a level: crossings on corners.
    ExpectSegments(Trace(1, nan, 1, 1, 1),
                   {{3, 7, 4, 8}});  // case 2, edges (0, 1): A of edge 0, B of edge 1
}

TEST(EdgePoint, TestsInOrder) {
    const PlanePoint A{2, 5}, B{3, 5};
    auto at = [&](double level, double dA, double dB) {
        const PlanePoint p = EdgePoint(level, A, B, dA, dB);
        return std::pair<float, float>(p.u, p.v);
    };
    using P = std::pair<float, float>;
    // Within 0.00001 of dA: A, even when dB is as close.
    EXPECT_EQ(at(1.0, 1.000009, 1.000001), P(2, 5));
    EXPECT_EQ(at(1.0, 0.999995, 2.0), P(2, 5));
    // Only dB that close: B.
    EXPECT_EQ(at(1.0, 0.0, 1.000009), P(3, 5));
    // The bound is strict: 0.00002 away is interpolated.
    EXPECT_NE(at(1.0, 0.99998, 2.0), P(2, 5));
    // Values closer together than 0.00001 but the level farther: A.
    EXPECT_EQ(at(5.0, 1.0, 1.000005), P(2, 5));
    // Interpolation in double, rounded to float: t = 1/3.
    EXPECT_EQ(at(1.0, 0.0, 3.0), P(static_cast<float>(2.0 + 1.0 / 3.0), 5));
    // Along a reversed edge (B below A in u): u = uA + t (uB - uA).
    const PlanePoint p = EdgePoint(150.0, {2, 1}, {1, 1}, 201.0, 101.0);
    EXPECT_EQ(p.u, static_cast<float>(2.0 + (-51.0 / -100.0) * (1.0 - 2.0)));
    EXPECT_EQ(p.v, 1.0f);
}

TEST(TraceCell, InterpolatesEachEdgeFromItsOwnStartCorner) {
    // Case 1 with d0 = 0, d1 = d3 = 4 at level 1: edge 0 runs c0 -> c1, t = 1/4;
    // edge 3 runs c3 -> c0, t = (1 - 4) / (0 - 4) = 3/4 from c3.
    ExpectSegments(Trace(0, 4, 4, 4, 1), {{3.25f, 7, 3, 7.25f}});
}

}  // namespace
}  // namespace vyr
