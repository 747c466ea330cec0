/*
 * Writes diagnostic text to a log file chosen from the environment at the first WriteLog call of a
 * run. One mutex-guarded state records whether that first call has happened, whether logging is
 * on, and the path. The first call truncates the file and writes the date line. Later calls
 * append, and any failed write turns logging off until ResetLogForTesting restores the first-call
 * state.
 */
#include "model/log.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace vyr {

namespace {

struct LogState {
    std::mutex mutex;
    bool first = true;
    bool on = false;
    std::string path;
};

// A function-local static, so the state is built on first use.
LogState& State() {
    static LogState state;
    return state;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The 24-character date of the C library's asctime, in English whatever the
// locale: "Tue Dec 15 05:39:02 2026".
std::string DateLine() {
    // Using its own day and month names keeps the line independent of the locale; the modulo keeps
    // each index inside its table.
    static const char* const kDay[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonth[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char text[64];
    std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %04d", kDay[t.tm_wday % 7],
                  kMonth[t.tm_mon % 12], t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                  t.tm_year + 1900);
    return text;
}

bool Write(const std::string& path, const char* mode, const std::string& head, const char* text) {
    std::FILE* file = std::fopen(path.c_str(), mode);
    if (file == nullptr) return false;
    bool ok = std::fputs(head.c_str(), file) >= 0 && std::fputs(text, file) >= 0;
    // fclose runs even when a fputs failed, so the file is always closed; a failing fclose also
    // counts as a failed write.
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

}  // namespace

std::string LogFilePath() {
    const std::string named = Env("VYR_LOG");
    if (!named.empty()) return named;
    const std::string state = Env("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored, and the path falls through to HOME.
    if (!state.empty() && state.front() == '/') return state + "/vyr/Vyr.log";
    const std::string home = Env("HOME");
    if (home.empty()) return "";
    return home + "/.local/state/vyr/Vyr.log";
}

void WriteLog(const char* text) {
    if (text == nullptr) return;
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.first) {
        s.first = false;
        s.path = LogFilePath();
        // With no path, first is already false and on stays false, so logging stays off for the
        // rest of the run.
        if (s.path.empty()) return;
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::path(s.path).parent_path();
        // Errors here are ignored; a folder that could not be made shows up as the open failing in
        // Write.
        if (!folder.empty()) std::filesystem::create_directories(folder, ec);
        s.on = Write(s.path, "w", DateLine() + "\n\n", text);
        return;
    }
    if (!s.on) return;
    s.on = Write(s.path, "a", "", text);
}

void ResetLogForTesting() {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.first = true;
    s.on = false;
    s.path.clear();
}

}  // namespace vyr
