#pragma once
// Peaks as SHELX Q atoms, the form SHELXL and Olex2 read in a .res or .ins file.
#include <string>

#include "model/result.h"

namespace vyr {

class CDensityScene;

// SHELX atom names have at most four characters: Q1 to Q999.
inline constexpr int kMaxShelxPeaks = 999;

// True for a file name ending in ".res" or ".ins", in any letter case.
bool IsShelxPeakFile(const std::string& path);

// One line per peak, at most kMaxShelxPeaks: "Q<n>" left-aligned in four
// columns, a blank, "1", the fractional x, y, z each right-aligned in ten
// columns with five decimals, "   11.00000   0.05", and the height right-aligned
// in seven columns with two decimals; each line ends with LF.
std::string FormatShelxPeaks(const float* fracs, const double* heights, int count);

// Saves the scene's peak list in the form the file name asks for: SHELX Q
// peaks for .res and .ins, their heights fitted on the primary map, else the
// CRYSTALS file. As for the CRYSTALS file, each peak's fFrac then holds the
// written coordinates, and a failure changes nothing.
Result SavePeakListFile(CDensityScene& scene, const std::string& path);

}  // namespace vyr
