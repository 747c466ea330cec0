#include "command_line/viewer_args.h"

#include "reading/map_readers.h"
#include "view/stereo_modes.h"

namespace vyr::cli {

namespace {

int StereoModeOf(const std::string& option) {
    if (option == "-s") return 1;
    if (option == "-i") return 2;
    if (option == "-v") return 3;
    if (option == "-a") return kStereoAnaglyph;
    if (option == "-c") return kStereoCrossEyed;
    if (option == "-w") return kStereoWallEyed;
    return -1;
}

ViewerArgs Fail(std::string why) {
    ViewerArgs result;
    result.ok = false;
    result.error = std::move(why);
    return result;
}

}  // namespace

ViewerArgs ParseViewerArgs(const std::vector<std::string>& args) {
    ViewerArgs result;
    bool options = true;
    for (const std::string& arg : args) {
        if (options && arg == "--") {
            options = false;
            continue;
        }
        // A lone "-" is a file name, as is anything once the files have begun.
        if (options && arg.size() > 1 && arg[0] == '-') {
            const int mode = StereoModeOf(arg);
            if (mode < 0) return Fail("unknown option " + arg);
            result.stereoMode = mode;
            continue;
        }
        options = false;
        if (result.files.size() == 2) return Fail("too many map files: " + arg);
        result.files.push_back({arg, IsGrdPath(arg)});
    }
    return result;
}

const char* UsageText() {
    return "usage: vyr [-s|-i|-v|-a|-c|-w] [--] [PRIMARY [SECONDARY]]\n"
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
