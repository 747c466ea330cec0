#pragma once
#include <istream>
#include <string>

#include "reading/read_result.h"

namespace vyr {

class CDensityScene;

// Reads the element table (atompar2.txt format) into scene.m_Elements rows
// 1 .. m_iNelements. Stops at the terminator, the end of the file or the capacity.
ReadResult ReadElementTable(CDensityScene& scene, const std::string& path);
ReadResult ReadElementStream(CDensityScene& scene, std::istream& in, const std::string& name);

// Reads "atompar2.txt" from the program's data folders (FindDataFile).
ReadResult ReadDefaultElementTable(CDensityScene& scene);

}  // namespace vyr
