#pragma once
// The interactive viewer: the Qt application, its main frame and the maps
// named on the command line.
#include <string>
#include <vector>

#include "command_line/map_sources.h"
#include "reading/fourier_map.h"

namespace vyr {

class CMainFrame;

// Reads the maps named on the command line (primary, then secondary), an .fcf
// giving one map per kind of `kinds` (none: Fo, and Fo-Fc when it is the only
// file). A file that cannot be read is reported and leaves its model empty. A
// primary map that was read makes its file the document (title and
// recent-file list).
void OpenStartupMaps(CMainFrame& frame, const std::vector<std::string>& files,
                     const std::vector<FourierCoefficients>& kinds = {});
// The same for maps already worked out from the files and kinds (MapSourcesOf).
void OpenStartupMaps(CMainFrame& frame, const std::vector<cli::MapSource>& sources);

// Puts the C locale's number form back in force once Qt has set the user's
// locale: the window shows and reads numbers as "0.5" in every locale.
void KeepCNumberForm();

// Why the window cannot be shown here, "" when it can.
std::string NoDisplayReason();

// argv are the program's arguments (argv[0] the program). Returns the exit
// status: 2 for a wrong call, 1 when there is no display or the program's
// data cannot be read.
int RunViewer(int argc, char** argv);

}  // namespace vyr
