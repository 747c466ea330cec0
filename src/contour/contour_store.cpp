#include "contour/contour_store.h"

#include <new>

#include "contour/trace_workspace.h"

namespace vyr {

ContourStore::ContourStore() {
    m_initial = AllocateZeroed<ContourSegment>(std::size_t{12} * MAXCONTOURLINES);
    ContourSegment* next = m_initial.get();
    for (ContourSet* sets : {m_contours3D, m_contours2D}) {
        for (int m = 0; m < 2; ++m) {
            for (int l = 0; l < 3; ++l) {
                sets[m].m_segments[l] = next;
                sets[m].m_iCapacity[l] = MAXCONTOURLINES;
                next += MAXCONTOURLINES;
            }
        }
    }
}

ContourStore::~ContourStore() = default;

bool ReserveSegments(ContourSet& set, int level, std::uint32_t count) {
    if (count <= set.m_iCapacity[level]) return true;
    const std::uint64_t steps =
        (std::uint64_t{count} + kContourGrowthStep - 1) / kContourGrowthStep;
    const std::uint64_t capacity = steps * kContourGrowthStep;
    ZeroedBlock<ContourSegment> block;
    try {
        block = AllocateZeroed<ContourSegment>(capacity);
    } catch (const std::bad_alloc&) {
        return false;
    }
    set.m_grown[level] = std::move(block);
    set.m_segments[level] = set.m_grown[level].get();
    set.m_iCapacity[level] = static_cast<std::uint32_t>(capacity);
    return true;
}

}  // namespace vyr
