/*
 * Starts the GUI viewer: it parses the arguments and refuses to start without a usable display. It
 * then creates the application and its settings names, builds the main frame, and opens the maps
 * given on the command line before showing the window. Timestamps taken along the way fill a
 * FirstPictureTiming, which goes to the view only when timing was requested.
 */
#include "app/run_viewer.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/dialog_hooks.h"
#include "app/first_picture_timing.h"
#include "app/main_frame.h"
#include "app/recent_files.h"
#include "app/vyr_view.h"
#include "command_line/exit_status.h"
#include "command_line/viewer_args.h"
#include "export/signal_cleanup.h"

namespace vyr {

namespace {

// True only for a variable that is set and not empty.
bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

// Numbers are then read and written with "." as the decimal point by both the C library and Qt,
// whatever the user's locale.
void KeepCNumberForm() {
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
}

// A platform name starting with "offscreen" or "minimal" cannot show the view. With no platform
// set, X11 or Wayland needs DISPLAY or WAYLAND_DISPLAY. Any other platform name passes, and an
// empty result means the display may be used.
std::string NoDisplayReason() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string p = platform ? platform : "";
    if (p.rfind("offscreen", 0) == 0 || p.rfind("minimal", 0) == 0)
        return "the Qt platform '" + p + "' cannot show the OpenGL view";
    if (p.empty() && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY"))
        return "no display is available (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return {};
}

void OpenStartupMaps(CMainFrame& frame, const std::vector<std::string>& files,
                     const std::vector<FourierCoefficients>& kinds) {
    OpenStartupMaps(frame, cli::MapSourcesOf(files, kinds, true));
}

void OpenStartupMaps(CMainFrame& frame, const std::vector<cli::MapSource>& sources) {
    // The bytes go to the reader unchanged: decoding a name that is not
    // UTF-8 would lose them.
    const std::vector<bool> read = frame.View()->OpenMaps(sources, 0);
    // The first source becomes the document, and a recent-file entry, only if it was read.
    if (!read.empty() && read[0]) frame.SetDocument(QFile::decodeName(sources[0].path.c_str()));
}

// Arguments and the display are checked before QApplication exists, so a bad option or a missing
// display ends with a message and an exit status without trying to open a window.
int RunViewer(int argc, char** argv) {
    FirstPictureTiming timing;
    timing.main = FirstPictureTiming::Clock::now();
    timing.processStart = ProcessStart();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const cli::ViewerArgs parsed = cli::ParseViewerArgs(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "vyr: %s\n%s", parsed.error.c_str(), cli::UsageText());
        return kExitFailure;
    }
    const std::string reason = NoDisplayReason();
    if (!reason.empty()) {
        std::fprintf(stderr,
                     "vyr: %s; to draw the picture without a display use\n"
                     "     vyr --output FILE.bmp [--size WxH] PRIMARY [SECONDARY]\n",
                     reason.c_str());
        return kExitCannotRun;
    }

    QApplication app(argc, argv);
    // This comes after QApplication is constructed, since that construction can set the C locale
    // from the environment.
    KeepCNumberForm();
    // A logout or a closed terminal during an export leaves no temporary file.
    RemoveTemporaryFilesOnSignals();
    QApplication::setOrganizationName(kSettingsOrganization);
    QApplication::setApplicationName("Vyr");
    CMainFrame frame(parsed.stereoMode);
    CVyrView* view = frame.View();
    // A view that failed to start reports on stderr and in a message box, and the process exits
    // with kExitCannotRun.
    if (!view->StartupError().empty()) {
        std::fprintf(stderr, "vyr: %s\n", view->StartupError().c_str());
        ShowMessage(nullptr, QString::fromStdString(view->StartupError()));
        return kExitCannotRun;
    }
    if (parsed.timing) view->TimeFirstPicture(&timing);
    timing.readStart = FirstPictureTiming::Clock::now();
    OpenStartupMaps(frame, parsed.maps);
    // The maps are read before frame.show, and "show" is stamped just before it.
    timing.readEnd = timing.show = FirstPictureTiming::Clock::now();
    frame.show();
    return app.exec();
}

}  // namespace vyr
