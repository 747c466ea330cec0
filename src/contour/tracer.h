#pragma once
// Marching-squares tracing of both maps at their three levels into the store.
#include <string>

namespace vyr {

class CDensityScene;
struct DensityMap;
struct ContourSet;

struct BuildResult {
    bool overflow = false;
    std::string message;  // the overflow message of the direction, when overflow
};

BuildResult BuildContours(CDensityScene& scene);

// In-plane point.
struct PlanePoint {
    float u, v;
};

// Marching squares on one cell with corners c[0..3] and values d[0..3].
// Returns the number of segments (0, 1 or 2), written to seg[n][0..1].
int TraceCell(const PlanePoint c[4], const double d[4], double level, PlanePoint seg[2][2]);
PlanePoint EdgePoint(double level, PlanePoint A, PlanePoint B, double dA, double dB);

}  // namespace vyr
