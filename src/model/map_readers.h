#pragma once
// Readers of FOU and GRD map files. A reader reads into the scene's scratch
// model and takes it over into m_Model[m] only when the whole file was read;
// on failure m_Model[m] and the rest of the scene are exactly as before.
#include <istream>
#include <string>

#include "model/read_result.h"

namespace vyr {

class CDensityScene;

ReadResult ReadFouMap(CDensityScene& scene, const std::string& path, int m);
ReadResult ReadFouStream(CDensityScene& scene, std::istream& in, const std::string& name, int m);

ReadResult ReadGrdMap(CDensityScene& scene, const std::string& path, int m);
ReadResult ReadGrdStream(CDensityScene& scene, std::istream& in, const std::string& name, int m);

// Builds the row-major orthogonalisation matrix from a b c alpha beta gamma.
void CellToOrtho(const float cell[6], float ortho[9]);

// True when the path ends in ".grd" in any letter case.
bool IsGrdPath(const std::string& path);
// Reads a map with the reader its file name selects (IsGrdPath).
ReadResult ReadMapFile(CDensityScene& scene, const std::string& path, int m);

}  // namespace vyr
