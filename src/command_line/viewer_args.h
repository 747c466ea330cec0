#pragma once
// The viewer's command line: `vyr [-s|-i|-v|-a|-c|-w] [--] [PRIMARY [SECONDARY]]`.
#include <string>
#include <vector>

namespace vyr::cli {

struct ViewerFile {
    std::string path;
    bool grd = false;  // read with the GRD reader (the name ends in .grd, any case)
};

struct ViewerArgs {
    bool ok = true;
    std::string error;   // why the call is wrong, when !ok
    int stereoMode = 0;  // 0 mono, 1 -s, 2 -i, 3 -v, 4 -a, 5 -c, 6 -w; the last given wins
    std::vector<ViewerFile> files;  // [0] primary, [1] secondary; at most two
};

// Parses the arguments after the program name. Options come first; "--" ends
// them. Each argument is one file, so a path with blanks stays one path.
ViewerArgs ParseViewerArgs(const std::vector<std::string>& args);

// The short usage shown for a wrong call (of the viewer and of the headless modes).
const char* UsageText();

}  // namespace vyr::cli
