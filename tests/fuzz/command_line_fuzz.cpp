// Command-line parsers: the bytes split at NUL into the arguments after the
// program name (an argument can hold any byte but NUL), parsed as the viewer's
// call and as a headless call. Nothing is executed.
#include <cmath>
#include <string>
#include <vector>

#include "cli/options.h"
#include "command_line/viewer_args.h"
#include "fuzz_support.h"
#include "reading/map_readers.h"
#include "view/stereo_modes.h"

namespace {

// Each NUL ends an argument, so "a\0\0b" gives "a", "" and "b". Bytes after the last NUL form one
// more argument, but a final NUL adds no empty one, so "a\0" gives just "a".
std::vector<std::string> SplitArgs(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    std::string arg;
    for (std::size_t n = 0; n < size; ++n) {
        if (data[n] == 0) {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += static_cast<char>(data[n]);
        }
    }
    if (!arg.empty()) args.push_back(arg);
    return args;
}

bool Finite(const vyr::cli::Triple& t) {
    return std::isfinite(t[0]) && std::isfinite(t[1]) && std::isfinite(t[2]);
}

// An accepted viewer call must have a stereo mode in range, at most two files, and for each file a
// grd flag equal to what IsGrdPath says of its path. A refused call must give a reason.
void CheckViewer(const std::vector<std::string>& args) {
    const vyr::cli::ViewerArgs v = vyr::cli::ParseViewerArgs(args);
    if (!v.ok) {
        VYR_FUZZ_CHECK(!v.error.empty(), "a refused call without a reason");
        return;
    }
    VYR_FUZZ_CHECK(v.stereoMode >= 0 && v.stereoMode < vyr::kStereoModeCount,
                   std::to_string(v.stereoMode));
    VYR_FUZZ_CHECK(v.files.size() <= 2, std::to_string(v.files.size()));
    for (const vyr::cli::ViewerFile& f : v.files)
        VYR_FUZZ_CHECK(f.grd == vyr::IsGrdPath(f.path), f.path);
}

void CheckHeadless(const std::vector<std::string>& args) {
    using vyr::cli::HeadlessMode;
    // The result is not checked; the call only runs the detector on the same input.
    vyr::cli::IsHeadlessCall(args);
    const vyr::cli::ParsedOptions p = vyr::cli::ParseHeadlessOptions(args);
    if (!p.ok) {
        VYR_FUZZ_CHECK(!p.error.empty(), "a refused call without a reason");
        return;
    }
    const vyr::cli::HeadlessOptions& o = p.options;
    // Help and version need no files or sizes, so the remaining checks stop here.
    if (o.mode == HeadlessMode::kHelp || o.mode == HeadlessMode::kVersion) return;
    VYR_FUZZ_CHECK(!o.files.empty() && o.files.size() <= 2, std::to_string(o.files.size()));
    VYR_FUZZ_CHECK(o.width >= 1 && o.width <= 5000 && o.heightPx >= 1 && o.heightPx <= 5000,
                   std::to_string(o.width) + "x" + std::to_string(o.heightPx));
    VYR_FUZZ_CHECK(std::isfinite(o.zoom) && o.zoom > 0, std::to_string(o.zoom));
    // Optional triples: each must be absent or hold three finite numbers.
    for (const auto* t : {&o.levels, &o.levels2, &o.rotate})
        VYR_FUZZ_CHECK(!*t || Finite(**t), "a triple that is not finite");
    for (const vyr::cli::Triple& t : o.peaks)
        VYR_FUZZ_CHECK(Finite(t), "a peak that is not finite");
    if (o.mode == HeadlessMode::kPeaks) VYR_FUZZ_CHECK(!o.peaks.empty(), "--peaks without a peak");
}

}  // namespace

// Always returns 0, so every input is kept; failures come only from the checks above.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> args = SplitArgs(data, size);
    CheckViewer(args);
    CheckHeadless(args);
    return 0;
}
