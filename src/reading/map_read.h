#pragma once
// The steps common to the map readers: opening the file, reading into the
// scene's scratch model, deriving the display data and taking the model over.
#include <fstream>
#include <functional>
#include <istream>
#include <string>

#include "model/map_model.h"
#include "model/result.h"
#include "reading/read_result.h"

namespace vyr {

class CDensityScene;

// Opens a file for binary reading. Fails with "PATH: cause", the system's
// cause ("No such file or directory", ...).
Result OpenForReading(const std::string& path, std::ifstream& file);

// Runs `read` on the scene's scratch model (it throws ReadError on failure,
// and returns a warning about the file, or ""; the warning is logged too).
// On success derives statistics, Cartesian positions, elements, bonds and cell
// corners, swaps the scratch model with m_Model[m] and marks the scene loaded
// and its contours dirty. On failure nothing of the scene changes but the
// scratch model.
ReadResult RunMapRead(CDensityScene& scene, const std::string& name, int m,
                      const std::function<std::string(MapModel&)>& read);

// The rest of a stream as bytes; a failing stream throws ReadError "NAME: cause".
std::string ReadAllBytes(std::istream& in, const std::string& name);

// Logs the path, opens the file and runs `read` on it; a file that cannot be
// opened fails with OpenForReading's message.
ReadResult ReadMapAtPath(const std::string& path,
                         const std::function<ReadResult(std::istream&)>& read);

// Logs a map path as the readers do: the path, then a line break.
void LogMapPath(const std::string& path);

}  // namespace vyr
