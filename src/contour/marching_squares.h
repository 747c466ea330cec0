#pragma once
// Marching squares on one cell: the case table and the edge crossing rules.
// Inline so that the grid tracer and the public TraceCell share one definition.
#include <cmath>
#include <cstdint>

#include "contour/tracer.h"

namespace vyr::ms {

// A value equal to the level is not below it; a value that is not a number is.
inline bool Below(double d, double level) {
    return d < level || std::isnan(d);
}

// Segments per case as (first edge, second edge); edge e runs from corner e
// to corner (e + 1) mod 4. The saddles 5 and 10 cut off each low corner.
inline constexpr std::uint8_t kSegmentCount[16] = {0, 1, 1, 1, 1, 2, 1, 1, 1, 1, 2, 1, 1, 1, 1, 0};
inline constexpr std::uint8_t kSegmentEdges[16][2][2] = {
    {{0, 0}, {0, 0}}, {{0, 3}, {0, 0}}, {{0, 1}, {0, 0}}, {{3, 1}, {0, 0}},
    {{1, 2}, {0, 0}}, {{0, 3}, {1, 2}}, {{0, 2}, {0, 0}}, {{3, 2}, {0, 0}},
    {{3, 2}, {0, 0}}, {{0, 2}, {0, 0}}, {{0, 1}, {2, 3}}, {{1, 2}, {0, 0}},
    {{1, 3}, {0, 0}}, {{0, 1}, {0, 0}}, {{0, 3}, {0, 0}}, {{0, 0}, {0, 0}},
};

inline constexpr double kEdgeEpsilon = 0.00001;

[[gnu::always_inline]] inline PlanePoint EdgePointCore(double level, PlanePoint A, PlanePoint B,
                                                       double dA, double dB) {
    if (std::fabs(level - dA) < kEdgeEpsilon) return A;
    if (std::fabs(level - dB) < kEdgeEpsilon) return B;
    if (std::fabs(dA - dB) < kEdgeEpsilon) return A;
    const double t = (level - dA) / (dB - dA);
    const double u = double(A.u) + t * (double(B.u) - double(A.u));
    const double v = double(A.v) + t * (double(B.v) - double(A.v));
    return {static_cast<float>(u), static_cast<float>(v)};
}

inline int CaseIndex(const double d[4], double level) {
    return int(Below(d[0], level)) | int(Below(d[1], level)) << 1 | int(Below(d[2], level)) << 2 |
           int(Below(d[3], level)) << 3;
}

// The segments of case `index` (0 to 15) of a cell.
[[gnu::always_inline]] inline int TraceCellCase(int index, const PlanePoint c[4], const double d[4],
                                                double level, PlanePoint seg[2][2]) {
    const int n = kSegmentCount[index];
    for (int s = 0; s < n; ++s) {
        for (int p = 0; p < 2; ++p) {
            const int a = kSegmentEdges[index][s][p];
            const int b = (a + 1) & 3;
            seg[s][p] = EdgePointCore(level, c[a], c[b], d[a], d[b]);
        }
    }
    return n;
}

inline int TraceCellCore(const PlanePoint c[4], const double d[4], double level,
                         PlanePoint seg[2][2]) {
    return TraceCellCase(CaseIndex(d, level), c, d, level, seg);
}

}  // namespace vyr::ms
