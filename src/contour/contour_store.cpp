/*
 * Sets up the store's preallocated contour slots and sizes a level list before a rebuild. The
 * constructor divides one zeroed block into twelve lists (3D and 2D, two maps, three levels) of
 * MAXCONTOURLINES slots each. ReserveSegments then moves a list to a block of its own, or back to
 * those slots.
 */
#include "contour/contour_store.h"

#include <new>

#include "contour/tracer.h"

namespace vyr {

ContourStore::ContourStore() {
    m_initial = AllocateZeroed<ContourSegment>(std::size_t{12} * MAXCONTOURLINES);
    ContourSegment* next = m_initial.get();
    for (ContourSet* sets : {m_contours3D, m_contours2D}) {
        for (int m = 0; m < 2; ++m) {
            for (int l = 0; l < 3; ++l) {
                sets[m].m_segments[l] = next;
                sets[m].m_initial[l] = next;
                sets[m].m_iCapacity[l] = MAXCONTOURLINES;
                next += MAXCONTOURLINES;
            }
        }
    }
}

ContourStore::~ContourStore() = default;

bool ReserveSegments(ContourSet& set, int level, std::uint32_t count) {
    const std::uint32_t held = set.m_iCapacity[level];
    const bool fits = count <= held;
    const bool surplus = set.m_grown[level] != nullptr && count <= held / 2;
    if (fits && !surplus) return true;
    // Going back to the initial slots needs no allocation, so this path cannot fail.
    if (surplus && count <= MAXCONTOURLINES && set.m_initial[level] != nullptr) {
        set.m_grown[level].reset();
        set.m_segments[level] = set.m_initial[level];
        set.m_iCapacity[level] = MAXCONTOURLINES;
        return true;
    }
    // Computed in 64 bits, so rounding a count near the uint32 maximum does not wrap. Example:
    // count 1,000,000 rounds to one step, 1,048,576 slots; a grown list holding 3,145,728 counts
    // as surplus, so it moves to that smaller block.
    const std::uint64_t steps =
        (std::uint64_t{count} + kContourGrowthStep - 1) / kContourGrowthStep;
    const std::uint64_t capacity = steps * kContourGrowthStep;
    if (fits && capacity >= held) return true;  // the steps leave nothing to give back
    ZeroedBlock<ContourSegment> block;
    try {
        block = AllocateZeroed<ContourSegment>(capacity);
    } catch (const std::bad_alloc&) {
        return fits;  // a list that cannot move keeps its larger block
    }
    set.m_grown[level] = std::move(block);
    set.m_segments[level] = set.m_grown[level].get();
    set.m_iCapacity[level] = static_cast<std::uint32_t>(capacity);
    return true;
}

}  // namespace vyr
