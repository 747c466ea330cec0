#pragma once
// The command-line front end of the program `vyr`.
#include <string>
#include <vector>

namespace vyr::cli {

// Starts the interactive viewer with the arguments given to it; null in a
// build without the viewer.
using ViewerLauncher = int (*)(int argc, char** argv);

// Runs the headless modes (--info, --output, ...) itself and hands every other
// call to the viewer. Returns the process exit status.
int Main(int argc, char** argv, ViewerLauncher viewer);

}  // namespace vyr::cli
