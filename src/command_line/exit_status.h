#pragma once
// The exit status of `vyr`, the same for the viewer and the headless modes.

namespace vyr {

constexpr int kExitOk = 0;
// The program cannot run: a data file of its own cannot be read (the element
// table; for --pov the POV-Ray header it ships, where no other is given), or
// the viewer has no display.
constexpr int kExitCannotRun = 1;
constexpr int kExitFailure = 2;   // wrong call, or a file that cannot be read or written
constexpr int kExitOverflow = 3;  // a contour list reached the store's ceiling

}  // namespace vyr
