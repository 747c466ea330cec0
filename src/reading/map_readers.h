#pragma once
// Readers of map files: FOU, GRD, CCP4/MRC and SHELXL .fcf. A reader reads into
// the scene's scratch model and takes it over into m_Model[m] only when the
// whole file was read; on failure m_Model[m] and the rest of the scene are
// exactly as before.
#include <istream>
#include <string>
#include <string_view>

#include "reading/fourier_map.h"
#include "reading/read_result.h"

namespace vyr {

class CDensityScene;

ReadResult ReadFouMap(CDensityScene& scene, const std::string& path, int m);
ReadResult ReadFouStream(CDensityScene& scene, std::istream& in, const std::string& name, int m);

ReadResult ReadGrdMap(CDensityScene& scene, const std::string& path, int m);
ReadResult ReadGrdStream(CDensityScene& scene, std::istream& in, const std::string& name, int m);

ReadResult ReadCcp4Map(CDensityScene& scene, const std::string& path, int m);
ReadResult ReadCcp4Stream(CDensityScene& scene, std::istream& in, const std::string& name, int m);

// The map of coefficients c from PATH (an .fcf), with the atoms of the .res or
// .ins of the same name beside it when there is one (a warning says when not).
ReadResult ReadFcfMap(CDensityScene& scene, const std::string& path, FourierCoefficients c, int m);
// `res` may be null: a map without atoms.
ReadResult ReadFcfStream(CDensityScene& scene, std::istream& fcf, const std::string& name,
                         std::istream* res, const std::string& resName, FourierCoefficients c,
                         int m);
// "NAME.res" or "NAME.ins" beside NAME.fcf, or "" when neither exists.
std::string FindResBeside(const std::string& fcfPath);

enum class MapFormat { kFou, kGrd, kCcp4, kFcf, kUnknown };

// True when the path ends in ".grd" in any letter case.
bool IsGrdPath(const std::string& path);
// True when the path ends in ".fcf" in any letter case.
bool IsFcfPath(const std::string& path);
// The format by the file's ending (.grd, .ccp4, .map, .mrc, .fcf in any letter
// case), else by its first bytes: "MAP " at byte 208 is CCP4/MRC, text is FOU,
// anything else kUnknown.
MapFormat MapFormatOf(const std::string& path, std::string_view head);
// Reads a map with the reader its format selects (an .fcf gives its Fo map).
// A file of no known format fails with "FILE: not a map Vyr can read (...)".
ReadResult ReadMapFile(CDensityScene& scene, const std::string& path, int m);

}  // namespace vyr
