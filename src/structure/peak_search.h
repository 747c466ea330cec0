#pragma once
// Peak search: every significant maximum (and, in a difference map, minimum)
// of a map's grid, placed between grid points by a quadric fit.
#include <vector>

#include "model/map_model.h"

namespace vyr {

// Peaks closer than this (Angstrom) to a stronger one of their kind are dropped.
inline constexpr double kPeakSeparation = 0.5;

struct PeakSearchSettings {
    double threshold = 0;  // maxima at or above this map value
    bool minima = false;   // also minima at or below 2 mean - threshold (the mirror image)
    int maxPeaks = -1;     // keep at most this many of the sorted list; negative: all
};

// Maxima at or above mean + 3 sigma; for a difference map also minima at or
// below mean - 3 sigma.
PeakSearchSettings DefaultPeakSearch(const DensityMap& map);

struct FoundPeak {
    int number = 0;  // 1, 2, ... in list order
    bool minimum = false;
    float grid[3] = {};  // grid coordinates
    float frac[3] = {};
    float cart[3] = {};
    double height = 0;     // fitted value, map units
    double sigma = 0;      // (height - mean) / sigma of the map
    int nearestAtom = -1;  // index into the model's atoms, -1 without atoms
    double nearestDistance = 0;
};

// Strict local maxima among the 26 neighbours at or above the threshold (and
// strict local minima at or below its mirror). A FOU box is not periodic: its
// face points are skipped. A GRD grid spans one cell with both faces: its
// neighbours wrap around and each duplicated face point counts once. Sorted:
// maxima by height, highest first, then minima by absolute height.
std::vector<FoundPeak> FindPeaks(const MapModel& model, const PeakSearchSettings& settings);

// The map's value at a Cartesian point from the quadric fit around the nearest
// grid point: the height of a found peak that lies within half a step of its
// grid point. The nearest grid value where that neighbourhood leaves a FOU
// box; 0 outside the grid.
double FittedValueAt(const DensityMap& map, const float cart[3]);

// The fitted maximum near a Cartesian point (a right-click pick): the highest
// grid point among the nearest one and its 26 neighbours, placed by the
// quadric fit of its own neighbourhood as a found peak is (its grid point
// where the fit has no maximum inside it or the neighbourhood leaves a FOU
// box). In a GRD cell the result stays on the pick's side of a face. False,
// and `snapped` untouched, when the point lies outside the grid.
bool SnapToPeak(const DensityMap& map, const float cart[3], float snapped[3]);

}  // namespace vyr
