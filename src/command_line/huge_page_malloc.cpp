/*
 * Sets up glibc malloc at program start. It restarts the program once, with GLIBC_TUNABLES asking
 * for huge pages, and then sets the mmap threshold. HugePageRestartTunables decides whether a
 * restart is wanted and builds the new tunables value. RestartWithHugePageMalloc re-executes the
 * program's own file with that value. SetUpMalloc runs the restart first, so mallopt takes effect
 * only in the process that goes on running.
 */
#include "command_line/huge_page_malloc.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace vyr {

namespace {

constexpr const char* kHugePages = "glibc.malloc.hugetlb";

// Sanitizer runtimes bring their own allocator: the tunable would change nothing.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kOwnAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif
#else
constexpr bool kOwnAllocator = false;
#endif

std::string ReadSmallFile(const char* path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::optional<std::string> HugePageRestartTunables(const char* tunables,
                                                   const std::string& thpEnabled,
                                                   const char* preload) {
    // When the tunables already name the huge-page setting, there is no restart. This is also what
    // stops the re-executed program from restarting again.
    if (tunables != nullptr && std::strstr(tunables, kHugePages) != nullptr) return std::nullopt;
    // "always [madvise] never": the bracketed word is the kernel's mode.
    if (thpEnabled.empty() || thpEnabled.find("[never]") != std::string::npos) return std::nullopt;
    // No restart happens under a preload whose name contains "vgpreload".
    if (preload != nullptr && std::strstr(preload, "vgpreload") != nullptr) return std::nullopt;
    // Existing tunables are kept and the setting is appended after a colon: "a=1" becomes
    // "a=1:glibc.malloc.hugetlb=1".
    std::string value = tunables != nullptr ? tunables : "";
    if (!value.empty()) value += ':';
    return value + kHugePages + "=1";
}

void RestartWithHugePageMalloc(char** argv) {
    if (kOwnAllocator || argv == nullptr || argv[0] == nullptr) return;
    const char* old = std::getenv("GLIBC_TUNABLES");
    const std::optional<std::string> tunables =
        HugePageRestartTunables(old, ReadSmallFile("/sys/kernel/mm/transparent_hugepage/enabled"),
                                std::getenv("LD_PRELOAD"));
    if (!tunables) return;
    const std::string previous = old != nullptr ? old : "";
    const bool hadOld = old != nullptr;
    // The program's own file, by its name, so that the process keeps its name.
    char self[4096];
    // readlink does not terminate its output, so one byte is kept free for the terminator added
    // below.
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    // If the link cannot be read, or is empty, the program runs on without a restart.
    if (length <= 0) return;
    self[length] = '\0';
    if (setenv("GLIBC_TUNABLES", tunables->c_str(), 1) != 0) return;
    ::execv(self, argv);
    // The exec failed (the file replaced or removed, say): run on with the
    // normal malloc.
    if (hadOld)
        setenv("GLIBC_TUNABLES", previous.c_str(), 1);
    else
        unsetenv("GLIBC_TUNABLES");
}

// True unless the caller's tunables already set the mmap threshold, so that mallopt does not
// override that choice.
bool SetsHeapBlockLimit(const char* tunables) {
    return tunables == nullptr || std::strstr(tunables, "glibc.malloc.mmap_threshold") == nullptr;
}

void SetUpMalloc(char** argv) {
    RestartWithHugePageMalloc(argv);
    if (!kOwnAllocator && SetsHeapBlockLimit(std::getenv("GLIBC_TUNABLES")))
        mallopt(M_MMAP_THRESHOLD, kHeapBlockLimit);
}

}  // namespace vyr
