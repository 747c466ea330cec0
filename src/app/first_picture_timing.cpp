/*
 * Turns the recorded time points into the --timing JSON line and estimates when the process
 * started. ProcessStart reads the kernel's start time from /proc/self/stat and measures its age
 * against CLOCK_BOOTTIME. It then subtracts that age from the steady clock's now, so every stage
 * is on one clock. FirstPictureJson gives each stage as the difference of two points in
 * milliseconds.
 */
#include "app/first_picture_timing.h"

#include <time.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

namespace vyr {

namespace {

using Clock = FirstPictureTiming::Clock;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Milliseconds since the process started, on the boot-time clock the
// kernel's start time (field 22 of /proc/self/stat, in clock ticks) counts
// on; negative when it cannot be read.
double MsSinceStart() {
    std::ifstream stat("/proc/self/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)),
                           std::istreambuf_iterator<char>());
    // The command name (field 2) is in parentheses and may hold blanks.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    // Counting resumes at field 3 after the closing parenthesis, and only field 22 is parsed.
    // Example: 250 ticks at 100 per second means a start 2500 ms after boot; at a boot time of
    // 10000 ms the process is 7500 ms old.
    for (int n = 3; n <= 22 && fields >> field; ++n) {
        if (n < 22) continue;
        unsigned long long ticks = 0;
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), ticks);
        const long perSecond = sysconf(_SC_CLK_TCK);
        timespec now{};
        if (error != std::errc() || perSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
            return -1;
        const double nowMs = static_cast<double>(now.tv_sec) * 1e3 + now.tv_nsec / 1e6;
        return nowMs - static_cast<double>(ticks) * 1e3 / static_cast<double>(perSecond);
    }
    return -1;
}

// Fixed notation with three decimals: 12.3456 ms is written as 12.346.
void Add(std::string& json, const char* key, double ms) {
    char number[32];
    const auto [end, error] =
        std::to_chars(number, number + sizeof number, ms, std::chars_format::fixed, 3);
    // A size above 1 means a pair already follows the opening brace, so a comma goes first.
    json += json.size() > 1 ? ",\"" : "\"";
    json += key;
    json += "\":";
    json.append(number, error == std::errc() ? end : number);
}

}  // namespace

Clock::time_point ProcessStart() {
    const Clock::time_point now = Clock::now();
    const double ms = MsSinceStart();
    if (ms < 0) return now;
    return now - std::chrono::duration_cast<Clock::duration>(
                     std::chrono::duration<double, std::milli>(ms));
}

std::string FirstPictureJson(const FirstPictureTiming& t) {
    std::string json = "{";
    Add(json, "load", Ms(t.processStart, t.main));
    Add(json, "startup", Ms(t.main, t.readStart));
    Add(json, "read", Ms(t.readStart, t.readEnd));
    Add(json, "show", Ms(t.show, t.paintStart));
    Add(json, "contours", Ms(t.paintStart, t.contoursEnd));
    Add(json, "upload", Ms(t.contoursEnd, t.uploadEnd));
    Add(json, "draw", Ms(t.uploadEnd, t.drawEnd));
    Add(json, "total", Ms(t.processStart, t.swapped));
    return json + "}";
}

}  // namespace vyr
