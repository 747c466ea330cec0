#include <memory>

#include "cli/commands.h"
#include "cli/scene_loader.h"
#include "contour/tracer.h"
#include "export/pov_writer.h"
#include "model/scene.h"
#include "view/camera.h"
#include "view/view_state.h"

namespace vyr::cli {

int RunPov(const HeadlessOptions& options, std::FILE* err) {
    auto scene = std::make_unique<CDensityScene>();
    const LoadResult load = LoadScene(*scene, options);
    if (!load.ok) return ReportLoadFailure(load, err);
    // The header shipped with the program is one of its data files: without it
    // --pov cannot run, as no mode can without the element table.
    if (options.povHeader.empty()) {
        const Result shipped = CheckPovHeader("");
        if (!shipped.ok) {
            std::fprintf(err, "vyr: %s\n", shipped.error.c_str());
            return kExitCannotRun;
        }
    }
    const ViewState view = MakeView(options, *scene);
    // As the window's repaint before an export: contours rebuilt, modelview set.
    UpdateContours(*scene);
    const BuildResult& build = scene->m_Contours.m_lastBuild;
    float modelview[16];
    ModelViewMatrix(view, modelview);

    const Result written = WritePovScene(*scene, modelview, options.povHeader, options.povFile);
    if (!written.ok) {
        std::fprintf(err, "vyr: %s\n", written.error.c_str());
        return kExitFailure;
    }
    if (build.overflow) {
        std::fprintf(err, "vyr: %s\n", build.message.c_str());
        return kExitOverflow;
    }
    return kExitOk;
}

}  // namespace vyr::cli
