#pragma once
// The interactive viewer: the Qt application, its main frame and the maps
// named on the command line.
namespace vyr {

// argv are the program's arguments (argv[0] the program). Returns the exit
// status: 2 for a wrong call, 1 when there is no display or the program's
// data cannot be read.
int RunViewer(int argc, char** argv);

}  // namespace vyr
