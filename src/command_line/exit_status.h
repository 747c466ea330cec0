#pragma once
// The exit status of `vyr`, the same for the viewer and the headless modes.

namespace vyr {

constexpr int kExitOk = 0;
// The program cannot run: a data file of its own (the element table) cannot
// be read, or the viewer has no display.
constexpr int kExitCannotRun = 1;
constexpr int kExitFailure = 2;   // wrong call, or a file that cannot be read or written
constexpr int kExitOverflow = 3;  // a contour list reached the store's ceiling

}  // namespace vyr
