#include "contour/contour_store.h"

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

}  // namespace vyr
