#pragma once
// The peak list as a CRYSTALS command file of Q atoms at fractional coordinates.
#include <string>

#include "model/result.h"

namespace vyr {

class CDensityScene;

// Default file name offered by the save dialog.
inline constexpr const char* kPeakFileName = "newatoms.dat";

// The file text: "#EDIT", one ATOM line per peak made from fracs[3*i .. 3*i+2],
// "END"; every line ends with LF.
std::string FormatPeakList(const float* fracs, int count);

// Converts every peak's Cartesian position to fractional coordinates through the
// primary map and writes the file `path`, replacing it only when complete. On
// success each peak's fFrac holds the written coordinates; on failure the peak
// list and any existing file are unchanged. A peak whose fractional position
// is not finite is refused.
Result SavePeakList(CDensityScene& scene, const std::string& path);

}  // namespace vyr
