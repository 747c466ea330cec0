#pragma once
#include <string>
#include <vector>

namespace vyr {

// Folders searched for the program's data files (atompar2.txt,
// Vyr_POVray_head.def): beside the executable, then the installed share folder.
std::vector<std::string> DataFolders();
// Full path of the first existing data file of that name, or the path beside
// the executable when none exists (so that an error can name it).
std::string FindDataFile(const std::string& name);

}  // namespace vyr
