#pragma once
// The figures of a point of the scene, as shown after a pick and printed by
// `vyr --probe`: its fractional coordinates, the value of each loaded map
// there, and the primary model's nearest atom.
#include <optional>
#include <string>
#include <vector>

namespace vyr {

class CDensityScene;

struct MapReadout {
    int map = 0;                  // 0 primary, 1 secondary
    std::optional<double> value;  // trilinear; nullopt outside the map's grid
    double sigma = 0;             // value in sigma; not finite without a value or sigma
};

struct PointReadout {
    float cart[3] = {};
    float frac[3] = {};                       // in the primary map's cell
    std::vector<MapReadout> values;           // one per loaded map, primary first
    std::optional<std::string> nearestLabel;  // nullopt when the primary model has no atoms
    double nearestDistance = 0;
};

PointReadout ReadPoint(const CDensityScene& scene, const float cart[3]);

// One line for the status bar and the log:
// "frac 0.1250 0.5000 0.2500 | map 1: 1.234 (+2.10σ) | map 2: outside | C12 1.23 Å".
std::string FormatReadout(const PointReadout& readout);

}  // namespace vyr
