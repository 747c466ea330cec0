#pragma once
// The headless modes of `vyr`. Each returns the process exit status
// (exit_status.h): 0 done, 1 a data file of the program cannot be read, 2 a
// wrong call or a file that cannot be read or written, 3 a contour list overflowed (the output then
// holds what fit). Messages go to `err`, prefixed "vyr: ".
#include <cstdio>

#include "cli/options.h"
#include "command_line/exit_status.h"

namespace vyr::cli {

// Prints one JSON object describing the maps to `out`.
int RunInfo(const HeadlessOptions& options, std::FILE* out, std::FILE* err);
// Draws the scene off-screen and writes a BMP (or PNG) picture.
int RunOutput(const HeadlessOptions& options, std::FILE* err);
// Writes the POV-Ray scene of the view.
int RunPov(const HeadlessOptions& options, std::FILE* err);
// Writes the peak list file of the given Cartesian peaks.
int RunPeaks(const HeadlessOptions& options, std::FILE* err);
// Finds the primary map's peaks, prints them as JSON to `out` and writes the
// peak files asked for.
int RunFindPeaks(const HeadlessOptions& options, std::FILE* out, std::FILE* err);
// Prints the figures at a Cartesian point (maps' values, nearest atom) as JSON.
int RunProbe(const HeadlessOptions& options, std::FILE* out, std::FILE* err);

}  // namespace vyr::cli
