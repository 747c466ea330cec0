#pragma once
// Options of the headless modes of `vyr` (no display, no Qt).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "command_line/map_sources.h"
#include "reading/fourier_map.h"
#include "view/picture_options.h"

namespace vyr::cli {

enum class HeadlessMode { kInfo, kOutput, kPov, kPeaks, kFindPeaks, kProbe, kHelp, kVersion };

using Triple = std::array<float, 3>;
using SigmaTriple = std::array<std::optional<double>, 3>;

// A map value as typed: a number, or n sigma ("3s", "-1.5σ", "2 s"), which
// means the map's mean + n sigma.
struct MapValueText {
    double value = 0;
    bool sigma = false;
};

struct HeadlessOptions {
    HeadlessMode mode = HeadlessMode::kHelp;
    std::vector<std::string> files;  // [0] primary, [1] secondary
    // --map fo|diff|2fo-fc[,...]: the maps summed from each .fcf file given
    std::vector<FourierCoefficients> fcfMaps;
    // --info and --output: stage times on standard error (--output); with
    // --output, --frames more frames timed, --moving those frames moving too
    bool timing = false;
    int frames = 0;
    bool moving = false;
    // the maps' levels and the primary map's 2D-map height. A level given in
    // sigma has its n in levelsSigma (levels2Sigma): the map's mean + n sigma.
    std::optional<Triple> levels;
    std::optional<Triple> levels2;
    SigmaTriple levelsSigma, levels2Sigma;
    bool sigmaLevels = false;  // "Levels by σ" for both maps, before --levels and --levels2
    std::optional<int> height;
    // --output and --pov: the view
    std::string outputFile;
    std::string povFile;
    std::string povHeader;  // empty: the header shipped with the program
    int width = 640, heightPx = 480;
    std::optional<Triple> rotate;  // degrees about the screen's x, y, z axes
    float zoom = 1.0f;
    bool ortho = false;
    bool labels = false, legend = false;  // --output only
    // --output only: --stereo, --samples, --scale-lines, --hide in `picture`;
    // --background as 0 .. 1 per channel.
    PictureOptions picture;
    std::optional<Triple> background;
    bool centre = false;  // rotate about the primary map box's centre, scaled to fit
    // --peaks (also with --find-peaks)
    std::string peaksFile;
    std::vector<Triple> peaks;  // Cartesian
    // --find-peaks
    std::optional<MapValueText> threshold;  // default: 3 sigma
    int maxPeaks = -1;                      // -1: all
    std::string shelxFile;
    // --probe: a Cartesian point
    Triple probe{};
};

struct ParsedOptions {
    bool ok = false;
    std::string error;  // the wrong part of the call, when !ok
    HeadlessOptions options;
};

// The maps in model order: each file in turn, an .fcf giving one map per --map
// kind (by default Fo, and Fo-Fc as well when it is the only file and the mode
// takes two maps).
std::vector<MapSource> MapSources(const HeadlessOptions& options);

// True when the arguments (after the program name) ask for a headless mode:
// --info, --output, --pov, --peaks, --find-peaks, --probe, --help (-h) or
// --version before any "--".
bool IsHeadlessCall(const std::vector<std::string>& args);

ParsedOptions ParseHeadlessOptions(const std::vector<std::string>& args);

// The text of --help.
const char* HelpText();

// Parses "a,b,c": exactly three finite numbers separated by commas.
std::optional<Triple> ParseTriple(const std::string& text);
// Parses a finite number, optionally followed by blanks and "s" or "σ".
std::optional<MapValueText> ParseMapValue(const std::string& text);
// Parses three levels "a,b,c", each a finite number or a number of sigma
// ("3s", "-3σ"); the n of the latter goes to `sigmas` (its number is 0).
std::optional<Triple> ParseLevelTriple(const std::string& text, SigmaTriple* sigmas);
// Parses a colour "R,G,B" of integers 0 .. 255, or a name ("white", "black",
// "grey", "red", "green", "blue"), into 0 .. 1 per channel.
std::optional<Triple> ParseColour(const std::string& text);
// Parses "cell,frame,atoms,bonds,2d,contours" (any of them) into HiddenPart bits.
std::optional<unsigned> ParseHiddenParts(const std::string& text);
// Parses "WxH" with integers 1 .. 5000.
bool ParseSize(const std::string& text, int* width, int* height);

}  // namespace vyr::cli
