#pragma once
// The viewer's command line:
// `vyr [-s|-i|-v|-a|-c|-w] [--map fo|diff|2fo-fc[,...]] [--timing] [--] [PRIMARY [SECONDARY]]`.
#include <string>
#include <vector>

#include "command_line/map_sources.h"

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
    // --map (given once at most): the kinds of the maps summed from an .fcf
    std::vector<FourierCoefficients> mapKinds;
    // The maps to read in model order (an .fcf alone: Fo and Fo-Fc by default).
    std::vector<MapSource> maps;
    // --timing: the stages up to the window's first picture as JSON on standard error
    bool timing = false;
};

// Parses the arguments after the program name. Options come first; "--" ends
// them. Each argument is one file, so a path with blanks stays one path.
// --map takes its value as the next argument or after "=", as in the
// headless modes, with their messages for a wrong value.
ViewerArgs ParseViewerArgs(const std::vector<std::string>& args);

// The short usage shown for a wrong call (of the viewer and of the headless modes).
const char* UsageText();

}  // namespace vyr::cli
