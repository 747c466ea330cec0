#pragma once
// The viewer's --timing: where the time goes from the process's start to the
// window's first picture, printed once as one JSON object on standard error.
#include <chrono>
#include <string>

namespace vyr {

struct FirstPictureTiming {
    using Clock = std::chrono::steady_clock;
    Clock::time_point processStart;        // as the system records it, to its clock tick (10 ms)
    Clock::time_point main;                // the viewer's code begins
    Clock::time_point readStart, readEnd;  // the command line's maps, read and derived
    Clock::time_point show;                // the main window is shown
    Clock::time_point paintStart;          // the first paint of the view begins
    Clock::time_point contoursEnd, uploadEnd, drawEnd;  // its stages, the draw to its glFinish
    Clock::time_point swapped;                          // the first picture is on the screen
    bool painted = false;                               // paintStart and the stages are set
    bool printed = false;
};

// The moment the process started on the steady clock, from the start time
// the system keeps (/proc/self/stat); now when that cannot be read.
FirstPictureTiming::Clock::time_point ProcessStart();

// The stages in milliseconds, as one line of JSON: "load" (process start to
// the viewer's code: exec and the shared libraries), "startup" (application,
// main window, element table), "read", "show" (the window shown until its
// first paint: the window and its OpenGL context), "contours", "upload",
// "draw" (the first frame to its glFinish) and "total" (process start until
// the first picture is on the screen).
std::string FirstPictureJson(const FirstPictureTiming& timing);

}  // namespace vyr
