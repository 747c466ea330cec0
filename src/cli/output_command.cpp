/*
 * Renders the loaded scene to a picture file for --output and returns an exit status. RunOutput
 * reads the scene while an EGL display warms up, builds the view from the options, renders
 * headlessly into an RgbImage and writes that with WritePictureFile. With --timing it then prints
 * the stage times as one JSON line. A contour overflow is taken out of the renderer's messages so
 * that it does not count as a failure to draw. The picture is still written, and the overflow is
 * reported last, with kExitOverflow.
 */
#include <chrono>
#include <memory>

#include "cli/commands.h"
#include "cli/headless_render.h"
#include "cli/json_out.h"
#include "cli/scene_loader.h"
#include "export/picture_file.h"
#include "model/elapsed.h"
#include "model/scene.h"
#include "render/egl_context.h"
#include "view/view_state.h"

namespace vyr::cli {

namespace {

// The renderer reports an overflow among its messages; it is no failure of
// the drawing (the picture holds what fit) and is reported once, below.
std::string WithoutOverflow(std::string messages, const std::string& overflow) {
    // An empty overflow text would match at every position and the erase loop would never end, so
    // it returns early.
    if (overflow.empty()) return messages;
    // Every copy of the overflow text is erased, so that only the renderer's other messages
    // remain.
    for (std::size_t at; (at = messages.find(overflow)) != std::string::npos;)
        messages.erase(at, overflow.size());
    // Newlines left at either end are trimmed, so "\nX\n" becomes "X". A text of newlines alone
    // becomes empty, which the caller takes as no failure.
    const std::size_t first = messages.find_first_not_of('\n');
    if (first == std::string::npos) return "";
    return messages.substr(first, messages.find_last_not_of('\n') - first + 1);
}

using Clock = std::chrono::steady_clock;

// --timing: the stages of this call as one JSON object on standard error.
void PrintTiming(const HeadlessOptions& options, const LoadResult& load,
                 const PictureTiming& timing, double writeMs, double totalMs, std::FILE* err) {
    double read = 0, derive = 0;
    // Read and derive times are summed over every map read.
    for (const ReadResult& r : load.reads) read += r.readMs, derive += r.deriveMs;
    nlohmann::ordered_json j{{"read", read},
                             {"derive", derive},
                             {"contours", timing.contoursMs},
                             {"upload", timing.uploadMs},
                             {"draw", timing.drawMs},
                             {"write", writeMs},
                             {"total", totalMs}};
    // The frame figures appear only when --frames asked for extra frames, and the moving figure
    // only with --moving as well.
    if (options.frames > 0) j["frame_rest_ms"] = timing.frameRestMs;
    if (options.frames > 0 && options.moving) j["frame_moving_ms"] = timing.frameMovingMs;
    PrintJsonLine(j, err);
}

}  // namespace

int RunOutput(const HeadlessOptions& options, std::FILE* err) {
    const Clock::time_point start = Clock::now();
    // The driver starts while the files are read.
    EglDisplayWarmUp warmUp;
    auto scene = std::make_unique<CDensityScene>();
    const LoadResult load = LoadScene(*scene, options);
    // The warm-up is waited for before the load's result is checked, so it has ended before any
    // return.
    warmUp.Wait();
    if (!load.ok) return ReportLoadFailure(load, err);
    const ViewState view = MakeView(options, *scene);
    // The --background channels replace the scene's own background colour.
    if (options.background)
        for (int c = 0; c < 3; ++c) scene->m_fBackground[c] = (*options.background)[c];
    RgbImage image;
    PictureTiming timing;
    timing.frames = options.frames;
    timing.moving = options.moving;
    // The timing record is passed only with --timing. Otherwise the renderer gets a null pointer.
    const std::string cause =
        WithoutOverflow(RenderHeadless(*scene, view, &image, options.picture, nullptr,
                                       options.timing ? &timing : nullptr),
                        image.overflow);
    if (!cause.empty()) {
        std::fprintf(err, "vyr: %s: cannot draw the picture: %s\n", options.outputFile.c_str(),
                     cause.c_str());
        return kExitFailure;
    }
    const Clock::time_point writeStart = Clock::now();
    const Result written = WritePictureFile(options.outputFile, image);
    if (!written.ok) {
        std::fprintf(err, "vyr: %s\n", written.error.c_str());
        return kExitFailure;
    }
    // The extra frames' time is taken out of the total, so that "total" covers only the one
    // picture that is written.
    if (options.timing)
        PrintTiming(options, load, timing, MsSince(writeStart), MsSince(start) - timing.framesMs,
                    err);
    // The overflow is checked only after the file is written, so the partial picture is saved
    // before exit status 3 is returned.
    if (!image.overflow.empty()) {
        std::fprintf(err, "vyr: %s\n", image.overflow.c_str());
        return kExitOverflow;
    }
    return kExitOk;
}

}  // namespace vyr::cli
