#pragma once
// Filling a scene for the headless modes exactly as the viewer does: the
// element table, then the maps (PRIMARY into model 0, SECONDARY into model 1),
// then the levels and the 2D-map height asked for on the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/options.h"
#include "model/result.h"
#include "reading/read_result.h"

namespace vyr {
class CDensityScene;
struct ViewState;
}  // namespace vyr

namespace vyr::cli {

// On failure `error` reads "FILE: line N: cause" or names the option.
struct LoadResult : Result {
    bool wrongCall = false;         // the error is the call's (an option the map refuses)
    bool cannotRun = false;         // the element table cannot be read
    std::vector<ReadResult> reads;  // one per map read, in model order
    std::string elementTable;       // the element table's path
    std::vector<std::string> elementTableWarnings;
};

LoadResult LoadScene(CDensityScene& scene, const HeadlessOptions& options);

// Prints a failed load's error to `err` (with the usage for a wrong call) and
// returns the exit status.
int ReportLoadFailure(const LoadResult& load, std::FILE* err);

// The view of --output and --pov: size, extent factors, zoom, rotation, and the
// scene's projection mode.
ViewState MakeView(const HeadlessOptions& options, CDensityScene& scene);

}  // namespace vyr::cli
