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

// Blocks up to this size come from the heap, where a freed block is used
// again, instead of each from fresh pages of its own that are faulted in
// (and zeroed by the kernel) on first touch and unmapped when freed: a big
// map's grid, contour lists and the driver's copies are such blocks, freed
// and made again with every rebuild. glibc's own threshold starts at 128 KB.
inline constexpr int kHeapBlockLimit = 32 * 1024 * 1024;

// Whether the program sets the heap's block limit: not when `tunables`
// (GLIBC_TUNABLES, null when unset) already sets glibc.malloc.mmap_threshold.
bool SetsHeapBlockLimit(const char* tunables);

// The start of every main of the program: RestartWithHugePageMalloc, then the
// heap's block limit where SetsHeapBlockLimit says so.
void SetUpMalloc(char** argv);

}  // namespace vyr
