#include <memory>

#include "cli/commands.h"
#include "cli/headless_render.h"
#include "cli/scene_loader.h"
#include "export/picture_file.h"
#include "model/scene.h"
#include "view/view_state.h"

namespace vyr::cli {

namespace {

// The renderer reports an overflow among its messages; it is no failure of
// the drawing (the picture holds what fit) and is reported once, below.
std::string WithoutOverflow(std::string messages, const std::string& overflow) {
    if (overflow.empty()) return messages;
    for (std::size_t at; (at = messages.find(overflow)) != std::string::npos;)
        messages.erase(at, overflow.size());
    const std::size_t first = messages.find_first_not_of('\n');
    if (first == std::string::npos) return "";
    return messages.substr(first, messages.find_last_not_of('\n') - first + 1);
}

}  // namespace

int RunOutput(const HeadlessOptions& options, std::FILE* err) {
    auto scene = std::make_unique<CDensityScene>();
    const LoadResult load = LoadScene(*scene, options);
    if (!load.ok) return ReportLoadFailure(load, err);
    const ViewState view = MakeView(options, *scene);
    if (options.background)
        for (int c = 0; c < 3; ++c) scene->m_fBackground[c] = (*options.background)[c];
    RgbImage image;
    const std::string cause =
        WithoutOverflow(RenderHeadless(*scene, view, &image, options.picture), image.overflow);
    if (!cause.empty()) {
        std::fprintf(err, "vyr: %s: cannot draw the picture: %s\n", options.outputFile.c_str(),
                     cause.c_str());
        return kExitFailure;
    }
    const Result written = WritePictureFile(options.outputFile, image);
    if (!written.ok) {
        std::fprintf(err, "vyr: %s\n", written.error.c_str());
        return kExitFailure;
    }
    if (!image.overflow.empty()) {
        std::fprintf(err, "vyr: %s\n", image.overflow.c_str());
        return kExitOverflow;
    }
    return kExitOk;
}

}  // namespace vyr::cli
