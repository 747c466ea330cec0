/*
 * Parses the viewer's arguments in one pass: options until "--" or the first file, then at most
 * two files, after which the map list is checked and built in two-map mode. Each option sets a
 * ViewerArgs field. The first wrong argument returns a failed ViewerArgs carrying its message, and
 * UsageText is the short usage shared with the headless modes.
 */
#include "command_line/viewer_args.h"

#include "reading/map_readers.h"
#include "view/stereo_modes.h"

namespace vyr::cli {

namespace {

// -1 stands for any other option, which the parser reports as unknown.
int StereoModeOf(const std::string& option) {
    if (option == "-s") return 1;
    if (option == "-i") return 2;
    if (option == "-v") return 3;
    if (option == "-a") return kStereoAnaglyph;
    if (option == "-c") return kStereoCrossEyed;
    if (option == "-w") return kStereoWallEyed;
    return -1;
}

// Whatever was parsed before is dropped: a failed result carries only ok = false and the message.
ViewerArgs Fail(std::string why) {
    ViewerArgs result;
    result.ok = false;
    result.error = std::move(why);
    return result;
}

// The value of the --map at args[n] (after "=", or the next argument, which
// n then moves to) into result.mapKinds; "" or why it is wrong.
std::string TakeMapKinds(const std::vector<std::string>& args, std::size_t& n, ViewerArgs& result) {
    // A successful parse always yields at least one kind, and a failed one ends the call, so a
    // non-empty list means an earlier --map.
    if (!result.mapKinds.empty()) return "--map is given more than once";
    // substr(6) skips the six characters of "--map=": "--map=fo,diff" gives "fo,diff".
    if (args[n] != "--map") return ParseMapKinds(args[n].substr(6), &result.mapKinds);
    // Advancing n here makes the caller's loop step past the value, so it is not taken for a file.
    if (++n == args.size()) return "--map needs a value: fo, diff or 2fo-fc";
    return ParseMapKinds(args[n], &result.mapKinds);
}

}  // namespace

ViewerArgs ParseViewerArgs(const std::vector<std::string>& args) {
    ViewerArgs result;
    bool options = true;
    for (std::size_t n = 0; n < args.size(); ++n) {
        const std::string& arg = args[n];
        if (options && arg == "--") {
            options = false;
            continue;
        }
        // A lone "-" is a file name, as is anything once the files have begun.
        if (options && arg.size() > 1 && arg[0] == '-') {
            // rfind with position 0 is a prefix test.
            if (arg == "--map" || arg.rfind("--map=", 0) == 0) {
                const std::string why = TakeMapKinds(args, n, result);
                if (!why.empty()) return Fail(why);
                continue;
            }
            if (arg == "--timing") {
                result.timing = true;
                continue;
            }
            const int mode = StereoModeOf(arg);
            if (mode < 0) return Fail("unknown option " + arg);
            result.stereoMode = mode;
            continue;
        }
        options = false;
        // A third file fails at once, before the maps are checked.
        if (result.files.size() == 2) return Fail("too many map files: " + arg);
        result.files.push_back({arg, IsGrdPath(arg)});
    }
    std::vector<std::string> paths;
    for (const ViewerFile& file : result.files) paths.push_back(file.path);
    // true: the viewer always runs in two-map mode, so an .fcf given alone yields Fo and Fo-Fc.
    const std::string why = CheckMapSources(paths, result.mapKinds, true);
    if (!why.empty()) return Fail(why);
    result.maps = MapSourcesOf(paths, result.mapKinds, true);
    return result;
}

const char* UsageText() {
    return "usage: vyr [-s|-i|-v|-a|-c|-w] [--map fo|diff|2fo-fc[,...]] [--timing] [--] "
           "[PRIMARY [SECONDARY]]\n"
           "       vyr --info [--timing] [VIEW...] [--] PRIMARY [SECONDARY]\n"
           "       vyr --output FILE.bmp|FILE.png [VIEW...] [--] PRIMARY [SECONDARY]\n"
           "       vyr --pov FILE [--pov-header FILE] [VIEW...] [--] PRIMARY [SECONDARY]\n"
           "       vyr --peaks FILE --peak x,y,z [--peak x,y,z ...] [--] PRIMARY\n"
           "       vyr --probe x,y,z [--] PRIMARY [SECONDARY]\n"
           "       vyr --find-peaks [--threshold T] [--max N] [--peaks FILE] [--shelx FILE] [--] "
           "MAP\n"
           "       vyr --help | --version\n"
           "Try 'vyr --help' for more information.\n";
}

}  // namespace vyr::cli
