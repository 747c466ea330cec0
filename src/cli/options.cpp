/*
 * Parses the headless command line. ParseHeadlessOptions declares every option as raw text or a
 * flag with CLI11, then runs its checks in a fixed order: exactly one mode, only the options that
 * fit that mode, conversion of values into HeadlessOptions, empty file names, and the map and
 * output files. The first failing step's message becomes the error, and the half-filled options
 * are dropped. --help and --version return before any of these checks. IsHeadlessCall scans the
 * raw arguments beforehand to decide whether the call is headless at all. The public parsers
 * (ParseTriple, ParseLevelTriple, ParseMapValue, ParseColour, ParseHiddenParts and ParseSize) turn
 * single option values into typed ones.
 */
#include "cli/options.h"

#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>

#include "model/capacities.h"
#include "model/sigma_levels.h"
#include "reading/map_readers.h"
#include "view/picture_options.h"
#include "view/stereo_modes.h"

namespace vyr::cli {

namespace {

namespace fs = std::filesystem;

// No sound call has more arguments than a full peak list takes (--peak x,y,z
// per peak) and a few dozen more; a longer one is refused before parsing.
constexpr std::size_t kMaxArguments = 2 * MAXATOMS + 64;

// --frames: enough for a steady median, few enough to end in minutes.
constexpr int kMaxTimedFrames = 10000;

// std::from_chars takes no '+' sign, so one leading '+' is skipped first. The whole range must be
// consumed, so "1.5x" and " 1.5" fail. "inf" and "nan" parse but fail the finiteness check. An
// empty range or a value out of float's range fails in from_chars itself.
bool ParseFloat(const char* first, const char* last, float* out) {
    if (first != last && *first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, last, *out);
    return ec == std::errc() && end == last && std::isfinite(*out);
}

// Follows the same rules as ParseFloat for integers. A value beyond int's range gives
// result_out_of_range and returns false. The explicit first != last check makes a lone "+" fail.
bool ParseInt(const std::string& text, int* out) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, last, *out);
    return ec == std::errc() && end == last && first != last;
}

// Matches "--output" and "--output=FILE" but not "--outputs"; a value given as the next argument
// is covered by the exact match.
bool StartsWithOption(const std::string& arg, const char* name) {
    const std::string n(name);
    return arg == n || arg.rfind(n + "=", 0) == 0;
}

// Holds each option exactly as typed; flags are bools. Conversion happens later in ConvertValues,
// and its messages quote this text.
struct RawOptions {
    bool info = false, timing = false, ortho = false, help = false, version = false;
    bool findPeaks = false, moving = false;
    bool sigmaLevels = false, labels = false, legend = false, centre = false, scaleLines = false;
    std::string stereo, samples, background, hide;
    std::string levels, levels2, height, output, pov, povHeader, peaks, size, rotate, zoom, probe,
        map;
    std::string threshold, max, shelx, frames;
    std::vector<std::string> peak;
};

// Whether an option was given is always asked with app.count, never inferred from its value,
// because an empty string is also a given value.
void Declare(CLI::App& app, RawOptions& raw, std::vector<std::string>& files) {
    app.set_help_flag();  // our own --help text
    // An argument such as "/data/map.grd" is then a file name, not an option.
    app.allow_windows_style_options(false);
    app.add_flag("-h,--help", raw.help);
    app.add_flag("--version", raw.version);
    app.add_flag("--info", raw.info);
    app.add_flag("--timing", raw.timing);
    app.add_option("--frames", raw.frames);
    app.add_flag("--moving", raw.moving);
    app.add_option("--levels", raw.levels);
    app.add_option("--levels2", raw.levels2);
    app.add_flag("--sigma-levels", raw.sigmaLevels);
    app.add_option("--height", raw.height);
    app.add_option("--output", raw.output);
    app.add_option("--size", raw.size);
    app.add_option("--rotate", raw.rotate);
    app.add_option("--zoom", raw.zoom);
    app.add_flag("--ortho", raw.ortho);
    app.add_flag("--labels", raw.labels);
    app.add_flag("--legend", raw.legend);
    app.add_flag("--centre", raw.centre);
    app.add_option("--stereo", raw.stereo);
    app.add_option("--samples", raw.samples);
    app.add_flag("--scale-lines", raw.scaleLines);
    app.add_option("--background", raw.background);
    app.add_option("--hide", raw.hide);
    app.add_option("--pov", raw.pov);
    app.add_option("--pov-header", raw.povHeader);
    app.add_option("--peaks", raw.peaks);
    app.add_option("--probe", raw.probe);
    app.add_option("--map", raw.map);
    // Each --peak takes exactly one value, and every repeat is kept in order, one entry per peak.
    app.add_option("--peak", raw.peak)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_flag("--find-peaks", raw.findPeaks);
    app.add_option("--threshold", raw.threshold);
    app.add_option("--max", raw.max);
    app.add_option("--shelx", raw.shelx);
    // Positional arguments go straight into the caller's file list.
    app.add_option("files", files);
}

// A result that carries only the message.
ParsedOptions Fail(std::string why) {
    ParsedOptions p;
    p.error = std::move(why);
    return p;
}

// Chooses the one mode of the call; "" when it is not exactly one.
std::string ChooseMode(const RawOptions& raw, const CLI::App& app, HeadlessMode* mode) {
    // Each comma expression sets the mode and counts it, so *mode ends as the last one seen. That
    // does not matter: two or more modes are refused. For example, "--info --pov x" gives count 2.
    int count = 0;
    if (raw.info) *mode = HeadlessMode::kInfo, ++count;
    if (app.count("--output")) *mode = HeadlessMode::kOutput, ++count;
    if (app.count("--pov")) *mode = HeadlessMode::kPov, ++count;
    // With --find-peaks, --peaks names the file of the found peaks.
    if (raw.findPeaks)
        *mode = HeadlessMode::kFindPeaks, ++count;
    else if (app.count("--peaks"))
        *mode = HeadlessMode::kPeaks, ++count;
    if (app.count("--probe")) *mode = HeadlessMode::kProbe, ++count;
    if (count > 1)
        return "choose one of --info, --output, --pov, --peaks, --find-peaks and --probe";
    if (count == 0) return "no mode given";
    return "";
}

// Options that belong to other modes are a wrong call rather than ignored.
std::string CheckModeOptions(HeadlessMode mode, const CLI::App& app) {
    // View options fit only modes that draw a view.
    const bool view = mode == HeadlessMode::kOutput || mode == HeadlessMode::kPov;
    const char* viewOnly[] = {"--size", "--rotate", "--zoom", "--ortho", "--centre"};
    for (const char* name : viewOnly)
        if (!view && app.count(name)) return std::string(name) + " needs --output or --pov";
    // --timing fits only --info and --output.
    if (mode != HeadlessMode::kInfo && mode != HeadlessMode::kOutput && app.count("--timing"))
        return "--timing needs --info or --output";
    // Together with the next two checks, --frames is accepted only with --output and --timing, and
    // --moving only with all three.
    if (mode == HeadlessMode::kInfo && app.count("--frames")) return "--frames needs --output";
    if (app.count("--frames") && !app.count("--timing")) return "--frames needs --timing";
    if (app.count("--moving") && !app.count("--frames")) return "--moving needs --frames";
    for (const char* name : {"--labels", "--legend", "--stereo", "--samples", "--scale-lines",
                             "--background", "--hide"})
        if (mode != HeadlessMode::kOutput && app.count(name))
            return std::string(name) + " needs --output";
    if (mode != HeadlessMode::kPov && app.count("--pov-header")) return "--pov-header needs --pov";
    if (mode != HeadlessMode::kPeaks && app.count("--peak")) return "--peak needs --peaks";
    for (const char* name : {"--threshold", "--max", "--shelx"})
        if (mode != HeadlessMode::kFindPeaks && app.count(name))
            return std::string(name) + " needs --find-peaks";
    // Contour levels and the 2D height mean nothing to modes that only read values; --map is still
    // accepted there.
    if (mode == HeadlessMode::kPeaks || mode == HeadlessMode::kFindPeaks ||
        mode == HeadlessMode::kProbe) {
        const std::string modeName = mode == HeadlessMode::kPeaks       ? "--peaks"
                                     : mode == HeadlessMode::kFindPeaks ? "--find-peaks"
                                                                        : "--probe";
        for (const char* name : {"--levels", "--levels2", "--sigma-levels", "--height"})
            if (app.count(name)) return std::string(name) + " does not apply to " + modeName;
    }
    return "";
}

// Converts in a fixed order and returns the first message. Fields set before a failure stay in o,
// but ParseHeadlessOptions discards o on any error.
std::string ConvertValues(const RawOptions& raw, const CLI::App& app, HeadlessOptions& o) {
    // Leaves *out untouched when the option is absent, so it stays empty.
    auto triple = [&](const char* name, const std::string& text,
                      std::optional<Triple>* out) -> std::string {
        if (!app.count(name)) return "";
        *out = ParseTriple(text);
        if (!*out) return std::string(name) + " wants three numbers a,b,c, not '" + text + "'";
        return "";
    };
    // As triple, but each part may also be a sigma multiple, recorded in *sigmas.
    auto levels = [&](const char* name, const std::string& text, std::optional<Triple>* out,
                      SigmaTriple* sigmas) -> std::string {
        if (!app.count(name)) return "";
        *out = ParseLevelTriple(text, sigmas);
        if (!*out) return std::string(name) + " wants three numbers a,b,c, not '" + text + "'";
        return "";
    };
    std::string why;
    if (!(why = levels("--levels", raw.levels, &o.levels, &o.levelsSigma)).empty()) return why;
    if (!(why = levels("--levels2", raw.levels2, &o.levels2, &o.levels2Sigma)).empty()) return why;
    if (!(why = triple("--rotate", raw.rotate, &o.rotate)).empty()) return why;
    // The point is kept as given; what the coordinates mean is left to the probe mode.
    if (app.count("--probe")) {
        const std::optional<Triple> point = ParseTriple(raw.probe);
        if (!point) return "--probe wants three numbers x,y,z, not '" + raw.probe + "'";
        o.probe = *point;
    }
    // Huge angles lose every digit that matters in the turn: reduce them first.
    if (o.rotate)
        for (float& angle : *o.rotate) angle = std::fmod(angle, 360.0f);
    if (app.count("--height")) {
        int k = 0;
        if (!ParseInt(raw.height, &k)) return "--height wants an integer, not '" + raw.height + "'";
        o.height = k;
    }
    // ParseSize writes width and heightPx only on success, so a failure leaves both at their
    // defaults.
    if (app.count("--size") && !ParseSize(raw.size, &o.width, &o.heightPx))
        return "--size wants WxH with integers from " + std::to_string(kMinImageSide) + " to " +
               std::to_string(kMaxImageSide) + ", not '" + raw.size + "'";
    if (app.count("--zoom")) {
        const char* z = raw.zoom.data();
        // Rejects 0 and negative numbers; NaN never gets here, because ParseFloat refuses it.
        if (!ParseFloat(z, z + raw.zoom.size(), &o.zoom) || !(o.zoom > 0))
            return "--zoom wants a positive number, not '" + raw.zoom + "'";
    }
    if (app.count("--threshold")) {
        // "3s" gives {3, sigma}, which RunFindPeaks turns into the mean plus 3 sigma; "0.25" gives
        // {0.25, plain}.
        o.threshold = ParseMapValue(raw.threshold);
        if (!o.threshold)
            return "--threshold wants a number or n sigma (as 3s), not '" + raw.threshold + "'";
    }
    // ParseInt writes o.frames only on success, and the range check then runs on the parsed value.
    if (app.count("--frames") &&
        (!ParseInt(raw.frames, &o.frames) || o.frames < 1 || o.frames > kMaxTimedFrames))
        return "--frames wants a whole number from 1 to " + std::to_string(kMaxTimedFrames) +
               ", not '" + raw.frames + "'";
    o.moving = raw.moving;
    // 0 is accepted here; its meaning is left to the peak search.
    if (app.count("--max") && (!ParseInt(raw.max, &o.maxPeaks) || o.maxPeaks < 0))
        return "--max wants a whole number from 0, not '" + raw.max + "'";
    // ParseMapKinds supplies its own message.
    if (app.count("--map") && !(why = ParseMapKinds(raw.map, &o.fcfMaps)).empty()) return why;
    if (app.count("--stereo")) {
        const std::optional<int> mode = StereoModeFromName(raw.stereo);
        if (!mode)
            return "--stereo wants mono, anaglyph, cross, wall, rows or columns, not '" +
                   raw.stereo + "'";
        o.picture.stereoMode = *mode;
    }
    if (app.count("--samples") && (!ParseInt(raw.samples, &o.picture.samples) ||
                                   o.picture.samples < 1 || o.picture.samples > 64))
        return "--samples wants a whole number from 1 to 64, not '" + raw.samples + "'";
    o.picture.scaled = raw.scaleLines;
    // The parsed colour is assigned inside the condition, and an empty result is the failure.
    if (app.count("--background") && !(o.background = ParseColour(raw.background)))
        return "--background wants R,G,B (each 0 to 255) or a colour name, not '" + raw.background +
               "'";
    if (app.count("--hide")) {
        const std::optional<unsigned> hidden = ParseHiddenParts(raw.hide);
        if (!hidden)
            return "--hide wants some of cell,frame,atoms,bonds,2d,contours, not '" + raw.hide +
                   "'";
        o.picture.hidden = *hidden;
    }
    // Peaks keep the order of their --peak options.
    for (const std::string& p : raw.peak) {
        std::optional<Triple> t = ParseTriple(p);
        if (!t) return "--peak wants three numbers x,y,z, not '" + p + "'";
        o.peaks.push_back(*t);
    }
    return "";
}

// Only text is lowered, so ending must be given in lower case. For example, "MAP.PNG" ends with
// ".png" but does not end with ".PNG".
bool EndsWithIgnoringCase(const std::string& text, const std::string& ending) {
    if (text.size() < ending.size()) return false;
    for (std::size_t n = 0; n < ending.size(); ++n) {
        const unsigned char c = static_cast<unsigned char>(text[text.size() - ending.size() + n]);
        if (std::tolower(c) != ending[n]) return false;
    }
    return true;
}

// The same file: by device and inode when the output exists, else by path.
bool SameFile(const std::string& output, const std::string& input) {
    struct stat out, in;
    // stat follows symbolic links, so a link or a hard link to an input is seen as the same file.
    // An input that cannot be stat'ed counts as a different file.
    if (stat(output.c_str(), &out) == 0)
        return stat(input.c_str(), &in) == 0 && out.st_dev == in.st_dev && out.st_ino == in.st_ino;
    std::error_code ec1, ec2;
    // The output does not exist yet, so paths are compared by their spelling, made absolute with
    // "." and ".." removed. An error in either conversion counts as different.
    const fs::path a = fs::absolute(output, ec1).lexically_normal();
    const fs::path b = fs::absolute(input, ec2).lexically_normal();
    return !ec1 && !ec2 && a == b;
}

// An output must not overwrite what the call reads.
std::string CheckOutputFile(const std::string& option, const std::string& output,
                            const HeadlessOptions& o) {
    // The inputs are the map files and, when given, the POV-Ray header.
    std::vector<std::string> inputs = o.files;
    if (!o.povHeader.empty()) inputs.push_back(o.povHeader);
    for (const std::string& input : inputs)
        if (SameFile(output, input)) return option + " " + output + " is one of the input files";
    return "";
}

// Modes that read a secondary map: an .fcf alone then gives Fo-Fc as well.
bool ShowsTwoMaps(HeadlessMode mode) {
    return mode != HeadlessMode::kPeaks && mode != HeadlessMode::kFindPeaks;
}

// Reports the first problem in a fixed order: the file count, the sources themselves, per-mode map
// counts, empty output names, the output extension, and an output that overwrites an input.
std::string CheckFiles(const HeadlessOptions& o) {
    if (o.files.empty()) return "no map file given";
    if (o.files.size() > 2) return "at most two map files: PRIMARY [SECONDARY]";
    const std::string why = CheckMapSources(o.files, o.fcfMaps, ShowsTwoMaps(o.mode));
    if (!why.empty()) return why;
    // Counts the maps the call will read, which depends on the mode through ShowsTwoMaps; it can
    // differ from the number of files named.
    const std::size_t maps = MapSources(o).size();
    if (o.mode == HeadlessMode::kPeaks) {
        if (maps != 1) return "--peaks takes the primary map only";
        if (o.peaks.empty()) return "--peaks needs at least one --peak x,y,z";
    }
    if (o.mode == HeadlessMode::kFindPeaks && maps != 1) return "--find-peaks takes one map";
    if (o.levels2 && maps < 2) return "--levels2 needs a SECONDARY map";
    // For --find-peaks, empty --peaks and --shelx names were already refused in
    // ParseHeadlessOptions, where only that mode copies the --shelx name.
    const bool unnamed = (o.mode == HeadlessMode::kOutput && o.outputFile.empty()) ||
                         (o.mode == HeadlessMode::kPov && o.povFile.empty()) ||
                         (o.mode == HeadlessMode::kPeaks && o.peaksFile.empty());
    if (unnamed) return "the output file name is empty";
    if (o.mode == HeadlessMode::kOutput && !EndsWithIgnoringCase(o.outputFile, ".bmp") &&
        !EndsWithIgnoringCase(o.outputFile, ".png"))
        return "--output wants a file name ending in .bmp or .png, not '" + o.outputFile + "'";
    // Each of these modes compares its own output name with the inputs; other modes write no file
    // checked here.
    if (o.mode == HeadlessMode::kOutput) return CheckOutputFile("--output", o.outputFile, o);
    if (o.mode == HeadlessMode::kPov) return CheckOutputFile("--pov", o.povFile, o);
    if (o.mode == HeadlessMode::kPeaks) return CheckOutputFile("--peaks", o.peaksFile, o);
    return "";
}

}  // namespace

// Uses the same mode rule as CheckFiles, so callers read exactly the sources that were checked.
std::vector<MapSource> MapSources(const HeadlessOptions& options) {
    return MapSourcesOf(options.files, options.fcfMaps, ShowsTwoMaps(options.mode));
}

// Scans the arguments in order. "--" ends the scan with false, so file names after it, even one
// spelled like an option, never make a call headless. Options such as --levels alone also leave it
// false.
bool IsHeadlessCall(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        if (a == "--") return false;
        if (a == "-h" || a == "--help" || a == "--version" || a == "--info" || a == "--find-peaks")
            return true;
        for (const char* name : {"--output", "--pov", "--peaks", "--probe"})
            if (StartsWithOption(a, name)) return true;
    }
    return false;
}

ParsedOptions ParseHeadlessOptions(const std::vector<std::string>& args) {
    // Checked before CLI11 sees the list.
    if (args.size() > kMaxArguments)
        return Fail("too many arguments: " + std::to_string(args.size()) + " (at most " +
                    std::to_string(kMaxArguments) + ")");
    CLI::App app{"Vyr", "vyr"};
    RawOptions raw;
    HeadlessOptions o;
    Declare(app, raw, o.files);
    // CLI11's vector overload of parse consumes arguments from the back, so the list is reversed
    // to keep command-line order.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // CLI11's message covers unknown options, missing values and the like.
        return Fail(e.what());
    }
    // --help and --version win over everything else on the line, and no further check runs.
    if (raw.help || raw.version) {
        ParsedOptions p;
        p.ok = true;
        p.options.mode = raw.help ? HeadlessMode::kHelp : HeadlessMode::kVersion;
        return p;
    }
    // Each step runs only while no message has been found.
    std::string why = ChooseMode(raw, app, &o.mode);
    if (why.empty()) why = CheckModeOptions(o.mode, app);
    if (why.empty()) why = ConvertValues(raw, app, o);
    // Copied whatever the outcome, because CheckFiles reads these names; on failure o is discarded
    // anyway.
    o.outputFile = raw.output;
    o.povFile = raw.pov;
    o.povHeader = raw.povHeader;
    o.peaksFile = raw.peaks;
    o.timing = raw.timing;
    o.sigmaLevels = raw.sigmaLevels;
    o.labels = raw.labels;
    o.legend = raw.legend;
    o.centre = raw.centre;
    o.ortho = raw.ortho;
    // A --pov-header given as an empty string is refused, while leaving it out entirely is
    // allowed.
    if (why.empty() && o.mode == HeadlessMode::kPov && app.count("--pov-header") &&
        o.povHeader.empty())
        why = "the --pov-header file name is empty";
    // --shelx is copied only in this mode; CheckModeOptions has already refused it elsewhere.
    if (why.empty() && o.mode == HeadlessMode::kFindPeaks) {
        o.shelxFile = raw.shelx;
        if (app.count("--peaks") && o.peaksFile.empty()) why = "the --peaks file name is empty";
        if (app.count("--shelx") && o.shelxFile.empty()) why = "the --shelx file name is empty";
    }
    if (why.empty()) why = CheckFiles(o);
    if (!why.empty()) return Fail(why);
    ParsedOptions p;
    p.ok = true;
    p.options = std::move(o);
    return p;
}

namespace {

// The three comma-separated parts of "a,b,c".
std::optional<std::array<std::string_view, 3>> SplitTriple(const std::string& text) {
    // The first two parts end at commas; the third is everything after the second comma. So
    // "1,2,3,4" gives "3,4", which then fails as a number, and "1,2" fails here for lack of a
    // second comma. Empty parts pass here and fail when parsed.
    std::array<std::string_view, 3> parts;
    const char* p = text.data();
    const char* end = p + text.size();
    for (int n = 0; n < 3; ++n) {
        const char* comma = n < 2 ? std::find(p, end, ',') : end;
        if (comma == end && n < 2) return std::nullopt;
        parts[n] = std::string_view(p, comma - p);
        p = comma + 1;
    }
    return parts;
}

bool ParseFloat(std::string_view text, float* out) {
    return ParseFloat(text.data(), text.data() + text.size(), out);
}

}  // namespace

// For example, "1,-2.5,+3" gives {1, -2.5, 3}. Spaces are not skipped, so "1, 2, 3" fails.
std::optional<Triple> ParseTriple(const std::string& text) {
    const auto parts = SplitTriple(text);
    if (!parts) return std::nullopt;
    Triple t{};
    for (int n = 0; n < 3; ++n)
        if (!ParseFloat((*parts)[n], &t[n])) return std::nullopt;
    return t;
}

// For each part a sigma multiple is tried first. When it matches, (*sigmas)[n] holds it and t[n]
// stays 0; otherwise the part must be a plain number and (*sigmas)[n] is empty. For example,
// "3s,1.5,-3s" gives t = {0, 1.5, 0} and sigmas = {3, none, -3}. sigmas must not be null.
std::optional<Triple> ParseLevelTriple(const std::string& text, SigmaTriple* sigmas) {
    const auto parts = SplitTriple(text);
    if (!parts) return std::nullopt;
    Triple t{};
    for (int n = 0; n < 3; ++n) {
        (*sigmas)[n] = ParseSigmaMultiple((*parts)[n]);
        if (!(*sigmas)[n] && !ParseFloat((*parts)[n], &t[n])) return std::nullopt;
    }
    return t;
}

// The sigma form is tried first, so "3s" is never read as a plain number.
std::optional<MapValueText> ParseMapValue(const std::string& text) {
    if (const std::optional<double> n = ParseSigmaMultiple(text)) return MapValueText{*n, true};
    float f = 0;
    if (!ParseFloat(text.data(), text.data() + text.size(), &f)) return std::nullopt;
    return MapValueText{f, false};
}

// Names match exactly and only in lower case. Numbers are scaled to 0..1: "255,128,0" gives about
// {1, 0.502, 0}, and 256 or -1 fails.
std::optional<Triple> ParseColour(const std::string& text) {
    struct Named {
        const char* name;
        Triple rgb;
    };
    static const Named kNames[] = {{"white", {1, 1, 1}},         {"black", {0, 0, 0}},
                                   {"grey", {0.5f, 0.5f, 0.5f}}, {"gray", {0.5f, 0.5f, 0.5f}},
                                   {"red", {1, 0, 0}},           {"green", {0, 1, 0}},
                                   {"blue", {0, 0, 1}}};
    for (const Named& n : kNames)
        if (text == n.name) return n.rgb;
    const auto parts = SplitTriple(text);
    if (!parts) return std::nullopt;
    Triple rgb{};
    for (int c = 0; c < 3; ++c) {
        int v = -1;
        if (!ParseInt(std::string((*parts)[c]), &v) || v < 0 || v > 255) return std::nullopt;
        rgb[c] = static_cast<float>(v) / 255.0f;
    }
    return rgb;
}

// Splits at each comma and ORs each name's bit; "cell,2d" gives kHideCell | kHide2D. An unknown
// name, an empty text or an empty item (as from a trailing comma) fails. A repeated name sets its
// bit again with no effect.
std::optional<unsigned> ParseHiddenParts(const std::string& text) {
    struct Named {
        std::string_view name;
        unsigned bit;
    };
    static constexpr Named kParts[] = {{"cell", kHideCell},   {"frame", kHideFrame},
                                       {"atoms", kHideAtoms}, {"bonds", kHideBonds},
                                       {"2d", kHide2D},       {"contours", kHideContours}};
    unsigned hidden = 0;
    std::string_view rest = text;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view part = rest.substr(0, comma);
        const auto found = std::find_if(std::begin(kParts), std::end(kParts),
                                        [&](const Named& n) { return n.name == part; });
        if (found == std::end(kParts)) return std::nullopt;
        hidden |= found->bit;
        if (comma == std::string_view::npos) return hidden;
        rest.remove_prefix(comma + 1);
    }
}

bool ParseSize(const std::string& text, int* width, int* height) {
    // The first 'x' or 'X' splits the text: "640x480" and "640X480" both give 640 and 480, while
    // "x480" fails on the empty width.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!ParseInt(text.substr(0, x), &w) || !ParseInt(text.substr(x + 1), &h)) return false;
    if (w < kMinImageSide || w > kMaxImageSide || h < kMinImageSide || h > kMaxImageSide)
        return false;
    *width = w;
    *height = h;
    return true;
}

// A string literal has static storage, so the returned pointer stays valid for the whole run.
const char* HelpText() {
    return R"(Vyr: a 3D viewer of crystallographic electron-density maps (FOU, GRD, CCP4/MRC
and maps summed from a SHELXL .fcf).

usage: vyr [-s|-i|-v|-a|-c|-w] [--map fo|diff|2fo-fc[,...]] [--timing] [--] [PRIMARY [SECONDARY]]
  Opens the viewer: -s quad-buffered stereo, -i row-interlaced, -v column-interlaced,
  -a anaglyph (red/cyan glasses), -c cross-eyed and -w wall-eyed side by side;
  --map as below. --timing prints one JSON object on standard error when the
  window's first picture is on the screen: the milliseconds of "load" (process
  start to the program's code), "startup", "read", "show" (the window and its
  OpenGL context), "contours", "upload", "draw" and "total" (process start to
  the picture on the screen).

Headless modes (no display needed):
  vyr --info [--timing] [MAP options] [--] PRIMARY [SECONDARY]
      Reads the maps as the viewer does and prints one JSON object: per map its
      model, file, format, size, min, max, mean, sigma (the root-mean-square
      deviation from the mean), kind ("density", or "difference" when |mean| is
      at most 0.1 sigma), levels, atoms, bonds, warnings,
      contours3d and contours2d (segments per level after a rebuild), the
      element table ("element_table": file, elements, warnings) and the eight
      cell corners. --timing adds "timing_ms" {"read", "derive"} per map
      and a top-level "timing_ms" {"contours"}: one full rebuild of both maps.
  vyr --output FILE.bmp|FILE.png [--labels] [--legend] [picture options] [--timing [--frames N [--moving]]]
               [MAP options] [VIEW] [--] PRIMARY [SECONDARY]
      Draws the scene in mono as the window would and writes a 24-bit BMP
      (or a PNG when FILE ends in .png). --labels writes each atom's label
      (symbol and serial number, as "C12") beside it; --legend adds a box in
      the top left corner: per map its file name, and per visible level a
      swatch of its colour, its value and its value in sigma.
      Picture options:
        --stereo MODE     mono (default), anaglyph (left eye red, right eye cyan),
                          cross or wall (side by side, cross-eyed or wall-eyed),
                          rows or columns (interlaced, right eye on rows/columns 0, 2, ...)
        --samples N       antialiasing with up to N samples a pixel (default 1);
                          one sample where the driver grants none
        --scale-lines     line widths and sphere detail follow the picture's size,
                          measured against the 640x480 default, so that a large
                          picture looks like the window
        --background C    background colour: R,G,B (each 0 to 255) or white,
                          black, grey, red, green, blue
        --hide PARTS      leave out some of cell,frame,atoms,bonds,2d,contours
      --timing prints one JSON object on standard error: the milliseconds of
      each stage ("read", "derive", "contours", "upload", "draw", "write",
      "total", the whole call). --frames N then draws N more frames, turning
      1 degree about the screen's y axis between them (not counted in
      "total"), and adds "frame_rest_ms" (their median); --moving adds
      "frame_moving_ms", the median of the same frames drawn as while the
      view moves.
  vyr --pov FILE [--pov-header FILE] [MAP options] [VIEW] [--] PRIMARY [SECONDARY]
      Writes the POV-Ray scene of that view (header: Vyr_POVray_head.def).
  vyr --peaks FILE --peak x,y,z [--peak x,y,z ...] [--] PRIMARY
      Writes the peak list file (CRYSTALS) of these Cartesian peaks.
  vyr --find-peaks [--threshold T] [--max N] [--peaks FILE] [--shelx FILE] [--] MAP
      Finds the map's peaks (maxima at or above T, default 3s = mean + 3 sigma;
      in a difference map also minima at or below the mirror of T about the
      mean), fitted between grid points, and prints them as JSON, strongest
      first. --max keeps the first N; --peaks also writes them as a CRYSTALS
      file, --shelx as SHELX Q peaks.
  vyr --probe x,y,z [--] PRIMARY [SECONDARY]
      Prints the figures at a Cartesian point as JSON: "cart", "frac" (in the
      primary map's cell), "values" (per map its "value" by trilinear
      interpolation of its grid and that value in sigma, both null outside
      the grid) and "nearest" (the primary model's nearest atom: "label" and
      "distance"; null without atoms).
  vyr --help | --version

MAP options:
  --levels a,b,c    the primary map's three contour levels; a level written
                    as a number of sigma ("3s", "-3σ", "1.5 s") is the
                    map's mean + n sigma
  --levels2 a,b,c   the secondary map's three contour levels, the same way
  --sigma-levels    levels by sigma for both maps (before --levels, --levels2):
                    a density map mean + 1.5, 3 and 6 sigma, a difference map
                    + 3, + 6 and - 3 sigma
  --height k        the primary map's 2D-map height (grid plane, 0 .. nz-1)
  --map fo|diff|2fo-fc[,...]
                    the maps summed from a SHELXL FILE.fcf (LIST 6) with the atoms
                    of FILE.res or FILE.ins beside it, the first as primary; by
                    default Fo, and Fo-Fc as secondary when the .fcf is the only
                    file. Such maps lack F000: their mean is 0.
VIEW options:
  --size WxH        picture size, integers 1..5000 (default 640x480)
  --rotate x,y,z    turn the scene by these degrees about the screen's x, y, z axes
  --zoom f          scale of the scene (default 1)
  --ortho           orthographic instead of perspective projection
  --centre          turn the scene about the centre of the primary map's box,
                    scaled so that the whole box stays in view at any rotation
                    (--zoom then scales that fitted size)

Exit status: 0 done, 1 a data file of the program (the element table, the
shipped POV-Ray header) cannot be read, 2 wrong call or a file that cannot be
read or written, 3 a contour list overflowed (the output holds what fit).
)";
}

}  // namespace vyr::cli
