#pragma once
// Marching-squares tracing of both maps at their three levels into the store.
#include <string>

namespace vyr {

class CDensityScene;

// The slicing directions: the grid axis held constant (0 = i, 1 = j, 2 = k).
enum SliceDirection { kSliceI = 0, kSliceJ = 1, kSliceK = 2 };

struct BuildResult {
    bool overflow = false;
    std::string message;  // the overflow message of the direction, when overflow
};

// Refills the whole contour store from both maps: per map the three slicing
// directions (only when a level is visible) and the 2D-map slice. A level list
// grows past MAXCONTOURLINES as needed; only a list that would reach the
// store's ceiling stops there, and the first such overflow is reported.
BuildResult BuildContours(CDensityScene& scene);

// The overflow message of a slicing direction (the 2D-map slice uses kSliceK).
const char* OverflowMessage(int direction);

// In-plane point.
struct PlanePoint {
    float u, v;
};

// Marching squares on one cell with corners c[0..3] and values d[0..3].
// Returns the number of segments (0, 1 or 2), written to seg[n][0..1].
int TraceCell(const PlanePoint c[4], const double d[4], double level, PlanePoint seg[2][2]);
// Where the density crosses the level on the edge from A (value dA) to B (dB).
PlanePoint EdgePoint(double level, PlanePoint A, PlanePoint B, double dA, double dB);

}  // namespace vyr
