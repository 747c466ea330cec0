#include "cli/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "model/capacities.h"
#include "model/map_readers.h"

namespace vyr::cli {

namespace {

// No sound call has more arguments than a full peak list takes (--peak x,y,z
// per peak) and a few dozen more; a longer one is refused before parsing.
constexpr std::size_t kMaxArguments = 2 * MAXATOMS + 64;

constexpr int kMaxImageSide = 5000;

bool ParseFloat(const char* first, const char* last, float* out) {
    if (first != last && *first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, last, *out);
    return ec == std::errc() && end == last && std::isfinite(*out);
}

bool ParseInt(const std::string& text, int* out) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, last, *out);
    return ec == std::errc() && end == last && first != last;
}

bool StartsWithOption(const std::string& arg, const char* name) {
    const std::string n(name);
    return arg == n || arg.rfind(n + "=", 0) == 0;
}

struct RawOptions {
    bool info = false, timing = false, ortho = false, help = false, version = false;
    std::string levels, levels2, height, output, pov, povHeader, peaks, size, rotate, zoom, map;
    std::vector<std::string> peak;
};

void Declare(CLI::App& app, RawOptions& raw, std::vector<std::string>& files) {
    app.set_help_flag();  // our own --help text
    app.allow_windows_style_options(false);
    app.add_flag("-h,--help", raw.help);
    app.add_flag("--version", raw.version);
    app.add_flag("--info", raw.info);
    app.add_flag("--timing", raw.timing);
    app.add_option("--levels", raw.levels);
    app.add_option("--levels2", raw.levels2);
    app.add_option("--height", raw.height);
    app.add_option("--output", raw.output);
    app.add_option("--size", raw.size);
    app.add_option("--rotate", raw.rotate);
    app.add_option("--zoom", raw.zoom);
    app.add_flag("--ortho", raw.ortho);
    app.add_option("--pov", raw.pov);
    app.add_option("--pov-header", raw.povHeader);
    app.add_option("--peaks", raw.peaks);
    app.add_option("--map", raw.map);
    app.add_option("--peak", raw.peak)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_option("files", files);
}

ParsedOptions Fail(std::string why) {
    ParsedOptions p;
    p.error = std::move(why);
    return p;
}

// Chooses the one mode of the call; "" when it is not exactly one.
std::string ChooseMode(const RawOptions& raw, const CLI::App& app, HeadlessMode* mode) {
    int count = 0;
    if (raw.info) *mode = HeadlessMode::kInfo, ++count;
    if (app.count("--output")) *mode = HeadlessMode::kOutput, ++count;
    if (app.count("--pov")) *mode = HeadlessMode::kPov, ++count;
    if (app.count("--peaks")) *mode = HeadlessMode::kPeaks, ++count;
    if (count > 1) return "choose one of --info, --output, --pov and --peaks";
    if (count == 0) return "no mode given";
    return "";
}

// Options that belong to other modes are a wrong call rather than ignored.
std::string CheckModeOptions(HeadlessMode mode, const CLI::App& app) {
    const bool view = mode == HeadlessMode::kOutput || mode == HeadlessMode::kPov;
    const char* viewOnly[] = {"--size", "--rotate", "--zoom", "--ortho"};
    for (const char* name : viewOnly)
        if (!view && app.count(name)) return std::string(name) + " needs --output or --pov";
    if (mode != HeadlessMode::kInfo && app.count("--timing")) return "--timing needs --info";
    if (mode != HeadlessMode::kPov && app.count("--pov-header")) return "--pov-header needs --pov";
    if (mode != HeadlessMode::kPeaks && app.count("--peak")) return "--peak needs --peaks";
    if (mode == HeadlessMode::kPeaks) {
        for (const char* name : {"--levels", "--levels2", "--height"})
            if (app.count(name)) return std::string(name) + " does not apply to --peaks";
    }
    return "";
}

std::string ConvertValues(const RawOptions& raw, const CLI::App& app, HeadlessOptions& o) {
    auto triple = [&](const char* name, const std::string& text,
                      std::optional<Triple>* out) -> std::string {
        if (!app.count(name)) return "";
        *out = ParseTriple(text);
        if (!*out) return std::string(name) + " wants three numbers a,b,c, not '" + text + "'";
        return "";
    };
    std::string why;
    if (!(why = triple("--levels", raw.levels, &o.levels)).empty()) return why;
    if (!(why = triple("--levels2", raw.levels2, &o.levels2)).empty()) return why;
    if (!(why = triple("--rotate", raw.rotate, &o.rotate)).empty()) return why;
    if (app.count("--height")) {
        int k = 0;
        if (!ParseInt(raw.height, &k)) return "--height wants an integer, not '" + raw.height + "'";
        o.height = k;
    }
    if (app.count("--size") && !ParseSize(raw.size, &o.width, &o.heightPx))
        return "--size wants WxH with integers from 1 to 5000, not '" + raw.size + "'";
    if (app.count("--zoom")) {
        const char* z = raw.zoom.data();
        if (!ParseFloat(z, z + raw.zoom.size(), &o.zoom) || !(o.zoom > 0))
            return "--zoom wants a positive number, not '" + raw.zoom + "'";
    }
    if (app.count("--map")) {
        std::size_t from = 0;
        while (true) {
            const std::size_t comma = raw.map.find(',', from);
            const std::string kind = raw.map.substr(from, comma - from);
            FourierCoefficients c;
            if (!ParseFourierCoefficients(kind, &c))
                return "--map wants fo, diff or 2fo-fc separated by commas, not '" + raw.map + "'";
            o.fcfMaps.push_back(c);
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
    }
    for (const std::string& p : raw.peak) {
        std::optional<Triple> t = ParseTriple(p);
        if (!t) return "--peak wants three numbers x,y,z, not '" + p + "'";
        o.peaks.push_back(*t);
    }
    return "";
}

std::string CheckFiles(const HeadlessOptions& o) {
    if (o.files.empty()) return "no map file given";
    if (o.files.size() > 2) return "at most two map files: PRIMARY [SECONDARY]";
    const bool fcf = std::any_of(o.files.begin(), o.files.end(), IsFcfPath);
    if (!o.fcfMaps.empty() && !fcf) return "--map needs a SHELXL .fcf file";
    const std::size_t maps = MapSources(o).size();
    if (maps > 2) return "at most two maps: PRIMARY [SECONDARY] (an .fcf gives one per --map kind)";
    if (o.mode == HeadlessMode::kPeaks) {
        if (maps != 1) return "--peaks takes the primary map only";
        if (o.peaks.empty()) return "--peaks needs at least one --peak x,y,z";
    }
    if (o.levels2 && maps < 2) return "--levels2 needs a SECONDARY map";
    const bool unnamed = (o.mode == HeadlessMode::kOutput && o.outputFile.empty()) ||
                         (o.mode == HeadlessMode::kPov && o.povFile.empty()) ||
                         (o.mode == HeadlessMode::kPeaks && o.peaksFile.empty());
    if (unnamed) return "the output file name is empty";
    return "";
}

}  // namespace

std::vector<MapSource> MapSources(const HeadlessOptions& options) {
    std::vector<MapSource> sources;
    for (const std::string& path : options.files) {
        if (!IsFcfPath(path)) {
            sources.push_back({path, std::nullopt});
            continue;
        }
        std::vector<FourierCoefficients> kinds = options.fcfMaps;
        if (kinds.empty()) {
            kinds.push_back(FourierCoefficients::kFo);
            if (options.files.size() == 1 && options.mode != HeadlessMode::kPeaks)
                kinds.push_back(FourierCoefficients::kFoMinusFc);
        }
        for (FourierCoefficients c : kinds) sources.push_back({path, c});
    }
    return sources;
}

bool IsHeadlessCall(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        if (a == "--") return false;
        if (a == "-h" || a == "--help" || a == "--version" || a == "--info") return true;
        for (const char* name : {"--output", "--pov", "--peaks"})
            if (StartsWithOption(a, name)) return true;
    }
    return false;
}

ParsedOptions ParseHeadlessOptions(const std::vector<std::string>& args) {
    if (args.size() > kMaxArguments)
        return Fail("too many arguments: " + std::to_string(args.size()) + " (at most " +
                    std::to_string(kMaxArguments) + ")");
    CLI::App app{"Vyr", "vyr"};
    RawOptions raw;
    HeadlessOptions o;
    Declare(app, raw, o.files);
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        return Fail(e.what());
    }
    if (raw.help || raw.version) {
        ParsedOptions p;
        p.ok = true;
        p.options.mode = raw.help ? HeadlessMode::kHelp : HeadlessMode::kVersion;
        return p;
    }
    std::string why = ChooseMode(raw, app, &o.mode);
    if (why.empty()) why = CheckModeOptions(o.mode, app);
    if (why.empty()) why = ConvertValues(raw, app, o);
    o.outputFile = raw.output;
    o.povFile = raw.pov;
    o.povHeader = raw.povHeader;
    o.peaksFile = raw.peaks;
    o.timing = raw.timing;
    o.ortho = raw.ortho;
    if (why.empty() && o.mode == HeadlessMode::kPov && app.count("--pov-header") &&
        o.povHeader.empty())
        why = "the --pov-header file name is empty";
    if (why.empty()) why = CheckFiles(o);
    if (!why.empty()) return Fail(why);
    ParsedOptions p;
    p.ok = true;
    p.options = std::move(o);
    return p;
}

std::optional<Triple> ParseTriple(const std::string& text) {
    Triple t{};
    const char* p = text.data();
    const char* end = p + text.size();
    for (int n = 0; n < 3; ++n) {
        const char* comma = n < 2 ? std::find(p, end, ',') : end;
        if (comma == end && n < 2) return std::nullopt;
        if (!ParseFloat(p, comma, &t[n])) return std::nullopt;
        p = comma + 1;
    }
    return t;
}

bool ParseSize(const std::string& text, int* width, int* height) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!ParseInt(text.substr(0, x), &w) || !ParseInt(text.substr(x + 1), &h)) return false;
    if (w < 1 || w > kMaxImageSide || h < 1 || h > kMaxImageSide) return false;
    *width = w;
    *height = h;
    return true;
}

const char* HelpText() {
    return R"(Vyr: a 3D viewer of crystallographic electron-density maps (FOU, GRD, CCP4/MRC
and maps summed from a SHELXL .fcf).

usage: vyr [-s|-i|-v] [--] [PRIMARY [SECONDARY]]
  Opens the viewer: -s quad-buffered stereo, -i row-interlaced, -v column-interlaced.

Headless modes (no display needed):
  vyr --info [--timing] [--levels a,b,c] [--levels2 a,b,c] [--height k] [--] PRIMARY [SECONDARY]
      Reads the maps as the viewer does and prints one JSON object: per map its
      model, file, format, size, min, max, levels, atoms, bonds, warnings,
      contours3d and contours2d (segments per level after a rebuild), and the
      eight cell corners. --timing adds "timing_ms" {"read", "derive"} per map
      and a top-level "timing_ms" {"contours"}: one full rebuild of both maps.
  vyr --output FILE.bmp|FILE.png [VIEW] [--] PRIMARY [SECONDARY]
      Draws the scene in mono as the window would and writes a 24-bit BMP
      (or a PNG when FILE ends in .png).
  vyr --pov FILE [--pov-header FILE] [VIEW] [--] PRIMARY [SECONDARY]
      Writes the POV-Ray scene of that view (header: Vyr_POVray_head.def).
  vyr --peaks FILE --peak x,y,z [--peak x,y,z ...] [--] PRIMARY
      Writes the peak list file (CRYSTALS) of these Cartesian peaks.
  vyr --help | --version

Map options:
  --levels a,b,c    the primary map's three contour levels
  --levels2 a,b,c   the secondary map's three contour levels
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

Exit status: 0 done, 2 wrong call or a file that cannot be read or written,
3 a contour list overflowed (the output holds what fit).
)";
}

}  // namespace vyr::cli
