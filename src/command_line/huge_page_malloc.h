#pragma once
// Transparent huge pages for the program's large blocks. The first picture of
// a big map touches its memory page by page for the first time: the grid, the
// contour lists, and the driver's copy of the vertex data and its binning
// memory. On 4 KB pages those faults cost more than half of that picture
// under software rendering. glibc's malloc backs its large blocks with huge
// pages when the tunable glibc.malloc.hugetlb=1 is set, but it reads its
// tunables only when a process starts; so the program sets it and starts
// itself once more, before anything else has run.
#include <optional>
#include <string>

namespace vyr {

// The value of GLIBC_TUNABLES to restart with, or nothing when the program
// should run as it is: `tunables` (the current value, null when unset)
// already settles huge pages either way, `thpEnabled` (the kernel's
// transparent_hugepage/enabled, empty when it cannot be read) offers none,
// or `preload` (LD_PRELOAD) shows a tool such as valgrind that the restart
// would escape.
std::optional<std::string> HugePageRestartTunables(const char* tunables,
                                                   const std::string& thpEnabled,
                                                   const char* preload);

// Starts this program again with huge-page malloc where
// HugePageRestartTunables says so; returns when it does not (or the exec
// fails). GLIBC_TUNABLES=glibc.malloc.hugetlb=0 keeps the normal malloc.
void RestartWithHugePageMalloc(char** argv);

}  // namespace vyr
