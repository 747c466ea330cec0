/*
 * Sends a command line either to the viewer launcher or to the headless modes. Main drops the
 * program name, and any call that IsHeadlessCall does not accept goes to the launcher with the
 * unchanged argc and argv. A headless call is parsed, then dispatched by mode, and any exception
 * it throws becomes a message and a failure status.
 */
#include "cli/cli.h"

#include <cstdio>
#include <exception>
#include <new>

#include "cli/commands.h"
#include "cli/options.h"
#include "command_line/viewer_args.h"
#include "export/signal_cleanup.h"
#include "model/program_version.h"

namespace vyr::cli {

namespace {

int RunHeadless(const std::vector<std::string>& args) {
    const ParsedOptions parsed = ParseHeadlessOptions(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "vyr: %s\n%s", parsed.error.c_str(), UsageText());
        return kExitFailure;
    }
    const HeadlessOptions& o = parsed.options;
    // Only kOutput, kPov and kPeaks call RemoveTemporaryFilesOnSignals, and they do so before the
    // switch runs them.
    if (o.mode == HeadlessMode::kOutput || o.mode == HeadlessMode::kPov ||
        o.mode == HeadlessMode::kPeaks)
        RemoveTemporaryFilesOnSignals();
    switch (o.mode) {
        case HeadlessMode::kHelp:
            std::fputs(HelpText(), stdout);
            return kExitOk;
        case HeadlessMode::kVersion:
            std::printf("Vyr %s\n", kVersion);
            return kExitOk;
        case HeadlessMode::kInfo:
            return RunInfo(o, stdout, stderr);
        case HeadlessMode::kOutput:
            return RunOutput(o, stderr);
        case HeadlessMode::kPov:
            return RunPov(o, stderr);
        case HeadlessMode::kPeaks:
            return RunPeaks(o, stderr);
        case HeadlessMode::kFindPeaks:
            return RunFindPeaks(o, stdout, stderr);
        case HeadlessMode::kProbe:
            return RunProbe(o, stdout, stderr);
    }
    // Reached only when o.mode matches none of the cases.
    return kExitFailure;
}

}  // namespace

int Main(int argc, char** argv, ViewerLauncher viewer) {
    // With argc 0 there is no program name to skip, so the range is empty.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (!IsHeadlessCall(args)) {
        if (viewer != nullptr) return viewer(argc, argv);
        std::fprintf(stderr, "vyr: this build has no viewer; use a headless mode\n%s", UsageText());
        return kExitFailure;
    }
    try {
        return RunHeadless(args);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "vyr: out of memory\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vyr: %s\n", e.what());
    }
    return kExitFailure;
}

}  // namespace vyr::cli
