#pragma once
// Options of the headless modes of `vyr` (no display, no Qt).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/fourier_map.h"

namespace vyr::cli {

enum class HeadlessMode { kInfo, kOutput, kPov, kPeaks, kHelp, kVersion };

using Triple = std::array<float, 3>;

struct HeadlessOptions {
    HeadlessMode mode = HeadlessMode::kHelp;
    std::vector<std::string> files;  // [0] primary, [1] secondary
    // --map fo|diff|2fo-fc[,...]: the maps summed from each .fcf file given
    std::vector<FourierCoefficients> fcfMaps;
    // --info
    bool timing = false;
    // the maps' levels and the primary map's 2D-map height
    std::optional<Triple> levels;
    std::optional<Triple> levels2;
    std::optional<int> height;
    // --output and --pov: the view
    std::string outputFile;
    std::string povFile;
    std::string povHeader;  // empty: the header shipped with the program
    int width = 640, heightPx = 480;
    std::optional<Triple> rotate;  // degrees about the screen's x, y, z axes
    float zoom = 1.0f;
    bool ortho = false;
    // --peaks
    std::string peaksFile;
    std::vector<Triple> peaks;  // Cartesian
};

struct ParsedOptions {
    bool ok = false;
    std::string error;  // the wrong part of the call, when !ok
    HeadlessOptions options;
};

// One map to read: a file, and for an .fcf the coefficients of its map.
struct MapSource {
    std::string path;
    std::optional<FourierCoefficients> coefficients;
};

// The maps in model order: each file in turn, an .fcf giving one map per --map
// kind (by default Fo, and Fo-Fc as well when it is the only file and the mode
// takes two maps).
std::vector<MapSource> MapSources(const HeadlessOptions& options);

// True when the arguments (after the program name) ask for a headless mode:
// --info, --output, --pov, --peaks, --help (-h) or --version before any "--".
bool IsHeadlessCall(const std::vector<std::string>& args);

ParsedOptions ParseHeadlessOptions(const std::vector<std::string>& args);

// The text of --help.
const char* HelpText();

// Parses "a,b,c": exactly three finite numbers separated by commas.
std::optional<Triple> ParseTriple(const std::string& text);
// Parses "WxH" with integers 1 .. 5000.
bool ParseSize(const std::string& text, int* width, int* height);

}  // namespace vyr::cli
